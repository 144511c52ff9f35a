/*
 * Builds on demand what a picture test needs. The archive functions write a .dat and .ia0 pair and
 * return the path without extension, the form the tables take. The settings are installed
 * process-wide through ShellEnv, and the window is made at the first request and then kept.
 * TearDown undoes both, so a derived fixture must release its own widgets before calling it.
 */
#include "PicturesFixture.h"

#include "EnvSettings.h"
#include "PictureArchive.h"
#include "ShellEnv.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtTest/QTest>

// PNG is lossless and RGB32 has no transparency, so tests can compare a decoded pixel with the
// colour exactly.
QByteArray pngBytes(const QColor& colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString pictureKey(int n)
{
    return QStringLiteral("F%1A1").arg(n, 4, 10, QLatin1Char('0'));
}

void PicturesTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
}

void PicturesTest::TearDown()
{
    // The window deletes its child widgets, which goes before the settings are dropped.
    m_window.reset();
    ShellEnv::setSettings(nullptr);
}

QString PicturesTest::archive(const QString& name, const QList<QPair<QString, QByteArray>>& pictures)
{
    const QString stem = m_dir.path() + QLatin1Char('/') + name;
    QString error;
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(kaldor::catw::writePictureArchive(stem, pictures, &error)) << error.toStdString();
    return stem;
}

QString PicturesTest::rawArchive(const QString& name, const QByteArray& data, const QByteArray& index)
{
    const QString stem = m_dir.path() + QLatin1Char('/') + name;
    for (const auto& [ext, bytes] : {qMakePair(QStringLiteral(".dat"), data), qMakePair(QStringLiteral(".ia0"), index)}) {
        QFile f(stem + ext);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    return stem;
}

void PicturesTest::settings(bool domestic, const QString& dataLanguage)
{
    const QString path = m_dir.path() + QStringLiteral("/DOZIRO.INI");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[ENVSET]\r\nPkgKBN=%1\r\nDataLANG=%2\r\n")
                .arg(domestic ? QStringLiteral("0") : QStringLiteral("1"), dataLanguage)
                .toLatin1());
    // Closing flushes the text to disk before CEnvSettings is given the path.
    f.close();
    ShellEnv::setSettings(new CEnvSettings(path));   // deletes the one before
}

QWidget* PicturesTest::window()
{
    if (!m_window) {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1100, 700);
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    return m_window.get();
}
