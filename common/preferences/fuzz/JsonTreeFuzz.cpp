// Differential fuzz target: JsonTree must accept exactly the texts nlohmann-json's strict parser
// accepts, give the same value, and write the same bytes, pretty and compact. Fuzz it with
// `scripts/fuzz.sh common_jsontree_fuzz -max_len=4096` (the seeds: tests/data/load).

#include "common/preferences/JsonTree.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using nlohmann::json;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<JsonTree> tree = JsonTree::parse(text);
    const json reference = json::parse(text.begin(), text.end(), nullptr, false);

    if (tree.has_value() == reference.is_discarded()) {
        std::fprintf(stderr, "acceptance differs: JsonTree %d, reference %d\n", tree.has_value() ? 1 : 0,
                     reference.is_discarded() ? 0 : 1);
        std::abort();
    }
    if (!tree)
        return 0;
    if (tree->toJson(tree->root()) != reference) {
        std::fprintf(stderr, "values differ\n");
        std::abort();
    }
    for (const int indent : {4, -1}) {
        std::string written;
        tree->write(tree->root(), written, indent);
        if (written != reference.dump(indent, ' ', false, json::error_handler_t::replace)) {
            std::fprintf(stderr, "written text differs at indent %d\n", indent);
            std::abort();
        }
    }
    return 0;
}
