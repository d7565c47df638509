#pragma once

#include "platform/message_box.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void writeFile(const std::filesystem::path& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Records every MsgBox text while it lives, instead of showing it.
class MsgBoxRecorder
{
public:
    MsgBoxRecorder();
    ~MsgBoxRecorder();
    QStringList messages;

private:
    MsgBoxHandler m_previous;
};

struct ProgramResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs program with arguments and collects its output and exit code. Standard input is the
// file input, or empty when none is given.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingDirectory = {},
                         const std::filesystem::path& input = {});

} // namespace testing_support
