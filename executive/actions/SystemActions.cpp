/*
 * Reads and sets display brightness by running two PowerShell command lines, and opens the
 * calculator or locks the session through the services. Brightness goes through the query,
 * parseBrightness and nextBrightness, then the set template with %1 replaced. A failed step ends
 * the press silently.
 */
#include "executive/actions/SystemActions.h"
#include "executive/actions/ActionServices.h"
#include "executive/actions/RunAndCapture.h"

#include "common/util/Utilities.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/input/SessionControl.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

namespace {

constexpr std::int32_t kNoDisplay = -1;
constexpr std::int32_t kMinimum = 0;
constexpr std::int32_t kMaximum = 100;

// runAndCapture, with a pipe that cannot be made taken as no answer.
std::string capture(const std::string& commandLine, platform::ProcessRunner& runner)
{
    // A pipe that cannot be made returns an empty string, which parseBrightness rejects, so the
    // press does nothing.
    try {
        return VelmoraGeneric::runAndCapture(commandLine, runner);
    } catch (const std::runtime_error&) {
        return {};
    }
}

} // namespace

std::optional<std::int32_t> parseBrightness(std::string_view output)
{
    std::size_t i = 0;
    while (i < output.size() && std::isspace(static_cast<unsigned char>(output[i])))
        ++i;
    bool negative = false;
    if (i < output.size() && (output[i] == '+' || output[i] == '-'))
        negative = output[i++] == '-';
    const std::size_t digits = i;
    std::int64_t value = 0;
    for (; i < output.size() && output[i] >= '0' && output[i] <= '9'; ++i) {
        value = value * 10 + (output[i] - '0');
        // Allowing one past the 32-bit maximum keeps -2147483648 readable. 2147483648 without a
        // minus passes here and is rejected once the sign is applied.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            return std::nullopt;
    }
    // True when no digit follows the optional sign: " 50\r\n" gives 50, and "abc" gives nothing.
    if (i == digits)
        return std::nullopt;
    value = negative ? -value : value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> nextBrightness(std::int32_t current, std::int32_t step)
{
    if (current == kNoDisplay)
        return std::nullopt;
    const std::int64_t next = static_cast<std::int64_t>(current) + step;
    // Computed in 64 bits and clamped on the side the step moves toward: 95 + 10 gives 100, and 5
    // - 10 gives 0.
    return static_cast<std::int32_t>(step > 0 ? std::min<std::int64_t>(next, kMaximum) : std::max<std::int64_t>(next, kMinimum));
}

template <class Derived, int Step>
void BrightnessAction<Derived, Step>::execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices& services)
{
    if (!this->isPressed() || services.runner == nullptr)
        return;
    const std::string output = capture(std::string(kBrightnessQuery), *services.runner);
    const std::optional<std::int32_t> current = parseBrightness(output);
    if (!current)
        return;
    const std::optional<std::int32_t> next = nextBrightness(*current, Step);
    if (!next)
        return;
    std::string set(kBrightnessSetTemplate);
    // Example: a current value of 40 with Step -10 gives 30, so the call becomes
    // WmiSetBrightness(1, 30). The output of the set is discarded.
    replaceAll(set, "%1", std::to_string(*next));
    capture(set, *services.runner);
}

// Explicit instantiations for the two extern declarations.
template class BrightnessAction<BrightnessUp, kBrightnessStep>;
template class BrightnessAction<BrightnessDown, -kBrightnessStep>;

void OpenCalculator::execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices& services)
{
    if (isPressed() && services.launcher != nullptr)
        services.launcher->openSystemProgram(kProgram);
}

void LockComputer::execute(VelmoraGeneric::ActionDevice&, VelmoraGeneric::ActionServices& services)
{
    if (isPressed() && services.session != nullptr)
        services.session->lockSession();
}

static_assert(sizeof(BrightnessUp) <= VelmoraGeneric::Action::kPooledSize, "copies come from the action pool");
static_assert(sizeof(OpenCalculator) <= VelmoraGeneric::Action::kPooledSize, "copies come from the action pool");
static_assert(sizeof(LockComputer) <= VelmoraGeneric::Action::kPooledSize, "copies come from the action pool");
