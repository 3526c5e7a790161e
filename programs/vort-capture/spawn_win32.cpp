// Starting and waiting for child processes on Windows: CreateProcessW with anonymous pipes, whose
// ends we keep are turned into C library descriptors so that writeAll and reads work as elsewhere.
#include "programs/vort-capture/process.h"

#include "app/wide_text.h"

#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>

// One argument as the C library of the child splits its command line back: quoted when it holds
// a space, a tab or a quote (or is empty), with quotes and the backslashes before them escaped.
static std::string quoteArgument(const std::string &arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos)
        return arg;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            backslashes++;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

// A pipe whose child end is inherited and whose own end, returned as a descriptor, is not.
static bool makePipe(bool childReads, HANDLE *childEnd, int *ownEnd)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE read, write;
    if (!CreatePipe(&read, &write, &inherit, 0))
        return false;
    HANDLE own = childReads ? write : read;
    *childEnd = childReads ? read : write;
    SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
    *ownEnd = _open_osfhandle((intptr_t)own, (childReads ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    return *ownEnd >= 0;
}

static void closeHandle(HANDLE handle)
{
    if (handle && handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
}

bool startProcess(const std::vector<std::string> &argv, bool feedInput, bool readOutput, ChildProcess *child)
{
    HANDLE childIn = GetStdHandle(STD_INPUT_HANDLE), childOut = GetStdHandle(STD_OUTPUT_HANDLE);
    bool piped = (!feedInput || makePipe(true, &childIn, &child->input)) &&
                 (!readOutput || makePipe(false, &childOut, &child->output));
    std::string line;
    for (const std::string &arg : argv)
        line += (line.empty() ? "" : " ") + quoteArgument(arg);
    std::wstring command = vortWideText(line);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    // A process group of its own: the console's Ctrl-C reaches vort-capture alone, which then ends
    // the child itself. The program is looked up beside vort-capture.exe first, then on PATH.
    bool started = piped && CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                           CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process);
    DWORD failure = GetLastError();
    if (feedInput)
        closeHandle(childIn);
    if (readOutput)
        closeHandle(childOut);
    if (!started) {
        finishProcess(child);
        errno = failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND ? ENOENT : EINVAL;
        return false;
    }
    CloseHandle(process.hThread);
    child->pid = (intptr_t)process.hProcess;
    return true;
}

int finishProcess(ChildProcess *child)
{
    for (int *fd : {&child->input, &child->output})
        if (*fd >= 0) {
            _close(*fd);
            *fd = -1;
        }
    if (child->pid == -1)
        return -1;
    HANDLE process = (HANDLE)child->pid;
    DWORD status = (DWORD)-1;
    WaitForSingleObject(process, INFINITE);
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    child->pid = -1;
    return (int)status;
}

void stopProcess(ChildProcess *child)
{
    if (child->pid != -1)
        TerminateProcess((HANDLE)child->pid, 1);
    finishProcess(child);
}
