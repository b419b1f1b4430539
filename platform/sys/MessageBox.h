#pragma once
// Message boxes. Every box goes through MessageBoxA; a test installs an
// answerer that sees the text, caption and style and returns the button.
#include <functional>
#include <string>

#include "platform/sys/Types.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_ICONSTOP = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONSTOP;
constexpr UINT MB_ICONHAND = MB_ICONSTOP;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Caption: the application title.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
// Text from the string table.
int AfxMessageBox(UINT stringId, UINT type = MB_OK);
// An empty caption means the application title.
int MessageBoxA(const std::string& text, const std::string& caption, UINT type);

using MessageBoxAnswerer = std::function<int(const std::string& text, const std::string& caption, UINT type)>;
// An empty answerer restores real boxes.
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// The caption used when none is given ("QuilloraStudio" unless changed).
void SetMessageBoxTitle(const std::string& title);
std::string GetMessageBoxTitle();
