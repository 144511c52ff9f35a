// The accessory car-name list G70100, the entry into the accessory
// catalogue: the cars of the installed accessory data sets with model code
// and production period, narrowed by the kana row of the car name. From
// the vehicle input it lists the cars of the model code it was handed (and
// of the vehicle's production month); a single such car opens its cover
// G70200 at once. F10 (Enter, double click) hands the chosen car to the
// cover, F11 to the full-model-code list G70110.
#pragma once

#include "WindowBaseController.h"

#include <QList>
#include <QString>
#include <QStringList>

class Table2;

class G70100Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G70100Ctrl(WindowBase* window);
    ~G70100Ctrl() override;

    // The kana class (2 ... 12, the buttons BT002 ... BT012) of a car name
    // by its first character.
    static int kanaClass(const QString& carName);

    bool listLoaded() const { return m_loaded; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void focusChanged(QWidget* widget, bool in) override;
    void screenRestored(QString from) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One line of the car list as read, with its display texts.
    struct Car {
        QStringList fields;
        QString texts[4];
        int kana = 12;
    };
    bool installed(const QString& dataset) const;
    QList<QStringList> readCars(int keyColumn, const QStringList& keys) const;
    // The table rows: the shown cars of the class (0 every class).
    void fill(int kanaClassWanted);
    void emptyTable();
    QString rowText(int row, int col) const;
    int firstSelectedRow() const;
    // The chosen car into the common data; false when nothing is chosen.
    bool chooseForCover();
    bool chooseForModels();
    bool chooseRemembered();
    void openCoverOfSingleCar(const QStringList& line);

    Table2* table1 = nullptr;
    int m_installed[3] = {0, 0, 0};
    QString m_modelPath, m_carPath;
    QList<Car> m_cars;        // the lines read
    int m_counts[13] = {};
    QString m_rememberedName, m_rememberedModel, m_rememberedStart, m_rememberedEnd;
    int m_rememberedRow = -1;
    QString m_focusName;
    bool m_loaded = false;
    int m_classShown = 0;
};
