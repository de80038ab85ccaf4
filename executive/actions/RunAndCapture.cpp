/*
 * Splits a command line into a program and its arguments, runs the program through a
 * ProcessRunner, and turns each outcome into either the captured text or an empty string.
 * splitCommandLine is also used on its own for RunCommand's arguments.
 */
#include "executive/actions/RunAndCapture.h"

#include "common/system/LogManager.h"

#include <stdexcept>

namespace VelmoraGeneric {

std::vector<std::string> splitCommandLine(std::string_view line)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    // The index moves inside the body, because a run of backslashes uses up several characters at
    // once. Example: x "" y gives x, an empty argument and y, since a quote alone marks an
    // argument as begun.
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            // A run of backslashes that ends at a quote is halved. Three backslashes and a quote
            // give one backslash and a literal quote. Two give one backslash, and the quote is
            // left to toggle quoting on the next pass.
            if (i < line.size() && line[i] == '"') {
                current.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    current.push_back('"');
                    ++i;
                }
            } else {
                current.append(backslashes, '\\');
            }
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        else
            current.push_back(c);
        ++i;
    }
    // The last argument has no blank after it, so it is pushed here.
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

std::string runAndCapture(const std::string& commandLine, platform::ProcessRunner& runner)
{
    if (commandLine.size() > kCommandLineLimit) {
        logMessage('W', "A command line of %zu characters is too long to run\n", commandLine.size());
        return {};
    }
    std::vector<std::string> arguments = splitCommandLine(commandLine);
    if (arguments.empty())
        return {};
    // The first argument names the program, and only the rest are passed to it.
    const std::string program = std::move(arguments.front());
    arguments.erase(arguments.begin());

    platform::ProcessOutput result = runner.run(program, arguments, kRunAndCaptureTimeLimit);
    switch (result.outcome) {
    case platform::ProcessOutput::Outcome::Finished:
        return std::move(result.output);
    case platform::ProcessOutput::Outcome::NoPipe:
        throw std::runtime_error("CreatePipe failed.");
    case platform::ProcessOutput::Outcome::TimedOut:
        logMessage('W', "%s was stopped after %lld s\n", program.c_str(),
                   static_cast<long long>(kRunAndCaptureTimeLimit.count()));
        return {};
    case platform::ProcessOutput::Outcome::NotStarted:
        return {};
    }
    // Reached only for an outcome value outside the four cases.
    return {};
}

} // namespace VelmoraGeneric
