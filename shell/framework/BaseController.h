// The navigation and settings interface shared by the application
// controller and every screen controller.
#pragma once

#include <QObject>
#include <QString>

class BaseController : public QObject {
public:
    BaseController() : QObject(nullptr) {}
    ~BaseController() override = default;

    // Goes to the screen: permanent non-zero for a step along the main
    // flow, 0 for a temporary screen over the current one; flags: 1 keep
    // the entries above a screen brought back, 2 keep a temporary screen
    // that is left, 4 rebuild a screen that is in the history.
    virtual int gotoscreen(const QString& name, int permanent, int flags) = 0;
    virtual void gotoStartScreen() = 0;
    // Back one step; 1 when a screen is in front afterwards.
    virtual int prevscreen(int dropTemporary) = 0;
    // The screen that was in front when the latest step began.
    virtual QString currentScreenName() = 0;
    virtual bool deleteScreen(const QString& name) = 0;
    // Key first, section second.
    virtual QString getValue(const QString& key, const QString& section) = 0;
    virtual int setValue(const QString& key, const QString& value, const QString& section, int flag) = 0;
};
