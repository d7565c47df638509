#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <string>

// What the command-line tools share: arguments taken byte for byte, bad usage told in one line
// plus "Try '--help'." (exit code 2), and "--version" as "<program> <version>".
namespace CommandLine {

// The program's arguments, each byte read as one Latin-1 character, so that a file name in any
// encoding comes back unchanged through toBytes.
QStringList arguments(int argc, char** argv);
std::string toBytes(const QString& argument);
// An argument as the terminal shows it, for messages.
QString shown(const QString& argument);

// Writes text in the terminal's encoding.
void print(std::FILE* stream, const QString& text);

// Adds -h/--help and --version, which every tool takes.
void addStandardOptions(QCommandLineParser& parser);
// After a successful parse: for --help prints usage, for --version "<program> <version>", on
// standard output, and answers the exit code: 0, or 1 when standard output could not take it
// (told on standard error); nullopt when neither was given.
std::optional<int> answerStandardOptions(const QCommandLineParser& parser, const char* program,
                                         const char* version, const QString& usage);

// Writes "<program>: <problem>" as one line on standard error.
void complain(const char* program, const QString& problem);

// Tells of bad usage on standard error, "<program>: <problem>" and "Try '--help'.", and
// answers the exit code for it, 2.
int badUsage(const char* program, const QString& problem);

// Why parser.parse(arguments) refused them, in one line: an unknown option by the name it was
// given, "<option> needs a value" when one of valueOptions ("--name") is the last argument,
// else the parser's own words.
QString parseProblem(const QCommandLineParser& parser, const QStringList& arguments,
                     const QStringList& valueOptions);

} // namespace CommandLine
