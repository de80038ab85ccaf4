/*
 * Maps an action type to a new button action. The click types get their click class, which takes
 * `softwareClick`; the double-click and click-lock types get theirs with no argument. Every other
 * type goes to makeKeyListAction, which returns null for types outside its table.
 */
#include "executive/actions/ActionClasses.h"

std::unique_ptr<WindowsAction> makeButtonAction(ActionType type, bool softwareClick)
{
    switch (type) {
    case ActionType::Disabled:
        return std::make_unique<DisabledAction>();
    case ActionType::Click:
        return std::make_unique<LeftClick>(softwareClick);
    case ActionType::RightClick:
        return std::make_unique<RightClick>(softwareClick);
    case ActionType::MiddleClick:
        return std::make_unique<MiddleClick>(softwareClick);
    case ActionType::FourthClick:
        return std::make_unique<FourthClick>(softwareClick);
    case ActionType::FifthClick:
        return std::make_unique<FifthClick>(softwareClick);
    case ActionType::DoubleClick:
        return std::make_unique<LeftDoubleClick>();
    case ActionType::RightDoubleClick:
        return std::make_unique<RightDoubleClick>();
    case ActionType::ClickLock:
        return std::make_unique<LeftClickLock>();
    case ActionType::RightClickLock:
        return std::make_unique<RightClickLock>();
    default:
        return makeKeyListAction(type);
    }
}
