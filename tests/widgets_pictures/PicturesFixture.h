// Small picture archives written by the catalogue writer into a temporary
// folder, the settings the picture cells read (package and data language),
// and a shown top-level window to put widgets in.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// How a failed check prints a QString (one definition for every test).
#include "../platform/QtPrint.h"

// A PNG of the size in one colour.
QByteArray pngBytes(const QColor& colour, int width = 40, int height = 30);
// Key "F" + 4 digits + "A1" (7 characters) of picture n.
QString pictureKey(int n);

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes stem.dat and stem.ia0 in the temporary folder; returns the stem.
    QString archive(const QString& name, const QList<QPair<QString, QByteArray>>& pictures);
    // Writes raw files stem.dat and stem.ia0.
    QString rawArchive(const QString& name, const QByteArray& data, const QByteArray& index);
    // Settings of the package (domestic or not) with the data language.
    void settings(bool domestic, const QString& dataLanguage);
    // A top-level window shown and active, for focus and key tests.
    QWidget* window();
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_window;
};
