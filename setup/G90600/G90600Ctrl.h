// The price file set-up screen G90600: registers the reference price file,
// type 1 (KAKAKU.D) or type 3 (PRICE3.D), from a fixed-length file or from
// numbered CSV files, each followed by a run of the index maker. Further
// files of a run join the master at its end when they continue its key
// order. After a run only the master of the kind registered is left.
#pragma once

#include "MasterSetupCtrl.h"

class G90600Ctrl : public MasterSetupCtrl {
    Q_OBJECT
public:
    explicit G90600Ctrl(WindowBase* window);

    // The records of the master of a kind made from the source; false when
    // the source cannot be read.
    static bool convert(int kind, const QString& source, QByteArray* records);
    // Whether a further source continues the master's key order: 0 it
    // does (or one of the files is empty), 1 it does not, 2 a file cannot
    // be read.
    static int continuation(int kind, const QString& master, const QString& source, int recordLength);

protected:
    void registrationRun() override;
    QString filterPattern() const override;
    void INIT_Screen() override;
    void resetToFirstKind() override;

private:
    // Builds the master from the chosen source (a fresh one, or the old
    // master with the source's records behind it), puts it in place of the
    // old one and runs the index maker; a fresh master removes the other
    // kind's master afterwards. False after an error message.
    bool registerFile(bool fresh);

    int fileNumber = 1;
};
