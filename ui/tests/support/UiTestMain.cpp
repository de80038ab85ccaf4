// Runs every registered Qt Test class under one QGuiApplication; the result counts the failed
// classes. A first argument naming a class ("ui_tests LocalizationTest -v2 ...") runs that class
// only, with the arguments after it.
#include "UiTestRegistry.h"

#include <QGuiApplication>
#include <QtTest>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    std::vector<char*> args(argv, argv + argc);
    if (only != nullptr)
        args.erase(args.begin() + 1);
    int failed = 0;
    bool found = false;
    for (const uitest::TestFactory& make : uitest::registeredTests()) {
        const std::unique_ptr<QObject> test = make();
        if (only != nullptr && std::strcmp(test->metaObject()->className(), only) != 0)
            continue;
        found = true;
        failed += QTest::qExec(test.get(), static_cast<int>(args.size()), args.data()) != 0 ? 1 : 0;
    }
    return found ? failed : 1;
}
