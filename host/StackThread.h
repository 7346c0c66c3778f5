// Running work on a thread with a stack as small as the editor's.
#pragma once

#include <cstddef>
#include <functional>

/// The stack the editor's user-interface thread has, on which every pass must end.
constexpr size_t editorStackBytes = 1024 * 1024;

/// Runs `work` on a new thread whose stack is `stackBytes` and waits until it ends.
/// Returns false when no such thread could be started (then `work` has not run).
bool RunOnStack(size_t stackBytes, const std::function<void()> &work);
