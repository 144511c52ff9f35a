// The main program's global controller: initialises the vector
// illustration toolkit two seconds after program load, once, on the GUI
// thread, from the event loop.
#pragma once

#include <QElapsedTimer>
#include <QObject>

class CKMainCtrl : public QObject {
    Q_OBJECT
public:
    CKMainCtrl();

    // Arms the single-shot timer for the rest of the two seconds since
    // program load. A timer needs the application object, so the program
    // start calls this right after making it.
    void arm();
    bool isToolkitInitialised() const { return toolkitInitialised; }

    static constexpr int delayMs = 2000;

public slots:
    void delayedInit();

private:
    bool toolkitInitialised = false;
    bool armed = false;
    QElapsedTimer sinceLoad;
};

// The program's one global controller object (made at program load).
CKMainCtrl& kmainCtrl();
