/*
 * Parses the key=value words of a table's config line into the recording host's configuration, one
 * pair at a time, and throws on any key it does not recognize.
 */
#include "RecordingHost.h"

#include <stdexcept>
#include <string>

void RecordingHost::configure(const std::vector<std::string>& words)
{
    using eventtable::parseInt;
    for (const auto& [key, value] : eventtable::parseFields(words)) {
        if (key == "wheel") {
            config.wheelSpeed = static_cast<std::int8_t>(parseInt(value));
        } else if (key == "flags") {
            config.flags = static_cast<std::uint32_t>(parseInt(value));
        } else if (key == "scale") {
            config.pointerScale = std::stof(value);
        } else if (key.rfind("codes", 0) == 0) {
            const auto dash = key.find('-');
            // For a key like codes3-7, the digits between the five-letter prefix and the dash give
            // the first slot and those after it the last, so slots 3 through 7 inclusive all get
            // the value; at() throws for a slot past the array.
            const auto from = static_cast<std::size_t>(parseInt(key.substr(5, dash - 5)));
            const auto to = static_cast<std::size_t>(parseInt(key.substr(dash + 1)));
            for (std::size_t slot = from; slot <= to; ++slot) {
                config.actionCodes.at(slot) = static_cast<std::uint8_t>(parseInt(value));
            }
        } else if (key.rfind("code", 0) == 0) {
            // Reached only for keys that do not start with codes, because that branch is tested
            // first; code4 sets slot 4.
            config.actionCodes.at(static_cast<std::size_t>(parseInt(key.substr(4)))) =
                static_cast<std::uint8_t>(parseInt(value));
        } else {
            throw std::invalid_argument("unknown configuration field: " + key);
        }
    }
}
