#pragma once
// The Qt Test classes of one test program, each run by the program's main in the order the
// linker put them, under one application object.

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace uitest {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<TestFactory>& registeredTests()
{
    static std::vector<TestFactory> tests;
    return tests;
}

inline bool registerTest(TestFactory factory)
{
    registeredTests().push_back(std::move(factory));
    return true;
}

} // namespace uitest

#define VELMORA_REGISTER_QT_TEST(Class)                                                                       \
    namespace {                                                                                                \
    [[maybe_unused]] const bool registered##Class =                                                            \
        uitest::registerTest([] { return std::unique_ptr<QObject>(new Class); });                             \
    }
