#pragma once
// The frame-window half of the framework in one include.
#include "platform/frame/AfxIds.h"
#include "platform/frame/ControlBar.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/FrameResources.h"
#include "platform/frame/FrameWnd.h"
#include "platform/frame/HtmlView.h"
#include "platform/frame/RuntimeClass.h"
#include "platform/frame/SingleInstance.h"
#include "platform/frame/Splitter.h"
#include "platform/frame/View.h"
#include "platform/frame/ViewPrint.h"
#include "platform/frame/WinApp.h"
