// The input-vehicle confirmation G80200: the vehicle the clerk identified
// (VIN, catalogue, car name, model, frame number, registration, colour,
// trim, memo, destination) and the catalogue's feature categories with the
// vehicle's own symbol of each marked. Read-only; F8 or Escape returns.
#pragma once

#include "WindowBaseController.h"

#include "qem_src1.h"

#include <QList>
#include <QStringList>

class G80200;
class QListWidget;

class G80200Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G80200Ctrl(WindowBase* window);

    // One line of the feature list.
    struct FeatureLine {
        QString text;
        bool marked = false;
    };
    // The lines of the feature list for the categories and the vehicle's
    // symbols (entry n - 1 for the category code n); engineTitle stands
    // for the category "01".
    static QList<FeatureLine> featureLines(const QList<TokuchoItem>& categories, const QStringList& vehicleSymbols,
                                           const QString& engineTitle);

    QList<TokuchoItem> features;

public slots:
    void escapePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void screenRestored(QString from) override;

public:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyListFont();
    void showValues();
    void loadFeatures();
    void fillFeatureList();

    G80200* ui = nullptr;
};
