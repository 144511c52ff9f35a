// The local parts set-up screen G90500: registers the part-number file
// (fixed length or CSV), the part-name code file and the local Fig file
// as the masters LOCALP1.D, LOCALP2.D and LOCALP3.D of the local-files
// folder, sorted, each followed by a run of the index maker. Further files
// of the same kind join the master in the same run. After the local Fig
// file the image data set-up G90510 takes over.
#pragma once

#include "MasterSetupCtrl.h"

class G90500Ctrl : public MasterSetupCtrl {
    Q_OBJECT
public:
    explicit G90500Ctrl(WindowBase* window);

    // The records of the master of a kind made from the source; false when
    // the source cannot be read.
    static bool convert(int kind, const QString& source, QByteArray* records);
    // The records of a master in ascending order of their bytes.
    static QByteArray sorted(const QByteArray& master, int recordLength);

public slots:
    void escapePressed() override;

protected:
    void registrationRun() override;

private:
    // Builds the new master (the old one first when adding), sorts it and
    // puts it in place of the old one, then runs the index maker. False
    // after an error message.
    bool registerFile(bool add);

    QString cameFrom;
};
