// Shared helpers of the toolkit tests.
#pragma once

#include "BvgWriter.h"
#include "ZRToolkitInternal.h"
#include "bvg/ZRBvgLayer.h"
#include "bvg/ZRBvgModelBuilder.h"
#include "bvg/ZRBvgStream.h"
#include "qemtoolkit.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace tk {

// The code that ZRGetErrorInfo reports, or -1 when none is recorded.
inline int lastError()
{
    ZRErrorInfo info{};
    return ZRGetErrorInfo(&info) == 0 ? info.code : -1;
}

// Puts an error on record that no test expects, so that a following failure
// must record its own code.
inline void markError() { ZRRecordError(4711, "test", __LINE__); }

// Builds a model from bytes in memory, as ZRLoadBVGFile does from a file.
inline std::unique_ptr<ZRBvgModel> build(const QByteArray& bytes)
{
    ZRMemoryStreamBuf buffer(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::istream in(&buffer);
    ZRBvgModelBuilder builder(in);
    IZRModel* model = builder.build();
    return std::unique_ptr<ZRBvgModel>(model ? dynamic_cast<ZRBvgModel*>(model) : nullptr);
}

// A standard header: viewport 400 x 300, view box 0 0 400 300.
inline bvg::Writer header(float vw = 400, float vh = 300)
{
    bvg::Writer w;
    w.header(vw, vh, 0, 0, vw, vh);
    return w;
}

// A file in a temporary folder that lives as long as the object.
class TempFile {
public:
    explicit TempFile(const QByteArray& content, const QString& name = "figure.bvg")
    {
        m_path = m_dir.filePath(name);
        QFile f(m_path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
    }
    QString path() const { return m_path; }
    std::string local() const { return QFile::encodeName(m_path).toStdString(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

inline ZRBvgLayer* layerAt(ZRBvgLayer* parent, int index)
{
    return dynamic_cast<ZRBvgLayer*>(parent->GetChildren().at(static_cast<std::size_t>(index)));
}

} // namespace tk
