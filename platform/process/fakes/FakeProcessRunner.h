#pragma once
// Process runner for tests: records every run asked for and answers from a script (the next
// scripted answer, else `defaultAnswer`: a program that printed nothing and ended with 0).

#include "platform/process/ProcessRunner.h"

#include <deque>
#include <mutex>

namespace platform {

class FakeProcessRunner final : public ProcessRunner {
public:
    struct Run {
        std::string program;
        std::vector<std::string> arguments;
        std::chrono::milliseconds timeLimit{0};
        bool operator==(const Run&) const = default;
    };

    // The next run answers `answer`.
    void script(ProcessOutput answer)
    {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }
    // A run that printed `output` and ended with `exitStatus`.
    static ProcessOutput finished(std::string output, int exitStatus = 0)
    {
        ProcessOutput answer;
        answer.outcome = ProcessOutput::Outcome::Finished;
        answer.exitStatus = exitStatus;
        answer.output = std::move(output);
        return answer;
    }

    std::vector<Run> runs() const
    {
        std::lock_guard lock(mutex_);
        return runs_;
    }

    ProcessOutput run(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeLimit) override
    {
        std::lock_guard lock(mutex_);
        runs_.push_back({program, arguments, timeLimit});
        if (answers_.empty())
            return finished({});
        ProcessOutput answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }

private:
    mutable std::mutex mutex_;
    std::deque<ProcessOutput> answers_;
    std::vector<Run> runs_;
};

} // namespace platform
