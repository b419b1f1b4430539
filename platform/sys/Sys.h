#pragma once
// The platform's system services in one include.
#include "platform/sys/Types.h"
#include "platform/sys/Progress.h"
#include "platform/sys/Profile.h"
#include "platform/sys/File.h"
#include "platform/sys/WorkFolder.h"
#include "platform/sys/CRand.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Pump.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Resources.h"
