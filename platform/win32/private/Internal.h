// What the Win32 backend's sources share: the native parts of forms and
// controls, and the messages between them. Only platform sources and the
// backend's tests include this header.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/win32/private/Win32Control.h"
#include "platform/win32/private/Win32Window.h"

namespace platform {

class DialogOwner;

// The window to open a dialog over (DialogOwner.h), or null.
HWND OwnerHandle(const DialogOwner& owner);

// For tests: called in place of SetThreadExecutionState with the state the
// program sets; an empty function restores the real call.
using ExecutionStateCall = std::function<void(DWORD state)>;
void SetExecutionStateCall(ExecutionStateCall call);

// Window class of every form.
inline constexpr wchar_t kFormClass[] = L"OndravaForm";
// Window class of the progress box of long work.
inline constexpr wchar_t kProgressClass[] = L"OndravaProgress";
// Posted by the drawing thread: the canvas has a new surface to show.
inline constexpr UINT kRepaintMessage = WM_APP + 1;
// Posted by a window shown without the keyboard: its thread is back in its
// message loop, and the time it refuses the keyboard begins.
inline constexpr UINT kRefusalBeginsMessage = WM_APP + 2;

}  // namespace platform
