// The installer's splash window, shown while the settings are read.
#pragma once

#include <QDialog>

class QLabel;

class G91300 : public QDialog {
public:
    G91300(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
           Qt::WindowFlags flags = Qt::WindowFlags());
    void languageChange();

    QLabel* LB001;
};

class G91300Impl : public G91300 {
public:
    G91300Impl(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
               Qt::WindowFlags flags = Qt::WindowFlags());
};
