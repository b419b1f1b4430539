#pragma once
#include <QDir>
#include <QFile>
#include <QString>

// The private temporary folder of this test program (settings live in
// <sandbox>/config, the per-user runtime folder in <sandbox>/runtime).
QString TestSandboxPath();
