/*
 * Merges two ordered sequences with one cursor, which stays on a match so that further records of
 * the same code stack their part numbers on that element.
 */
#include "DiagramPartNumbers.h"

#include "SVGBook.h"

#include <Codec.h>

void markValidPartNumbers(const QList<SVGElement*>& elements, const QEM_PartNoInfoList& records)
{
    const auto isCode = [](const SVGElement* e) { return e && e->kind() == SVGElement::PartNameCode; };
    int at = 0;
    const int n = int(elements.size());
    for (const QEM_PartNoInfo& record : records) {
        const QString partNo = kaldor::decode8(record.partNumberBytes()).trimmed();
        const QString code = kaldor::decode8(QByteArray(record.partRecord, 6)).trimmed();
        bool matched = false;
        while (at < n) {
            SVGElement* e = elements.at(at);
            if (!isCode(e)) {
                ++at;
                continue;
            }
            if (e->attr(0).isEmpty())
                e->setAttr(0, QStringLiteral("1"));
            if (e->key() != code) {
                ++at;
                continue;
            }
            if (record.matchLevel == '3') {
                int attribute = 3;
                while (!e->attr(attribute).isEmpty())
                    ++attribute;
                e->setAttr(attribute, partNo);
                e->setAttr(0, QStringLiteral("3"));
            }
            matched = true;
            break;
        }
        // A miss has run the cursor to the end; without this reset the later records would find
        // nothing.
        if (!matched)
            at = 0;
    }
    // Catches the elements the cursor never reached, as with no records at all or an early last
    // match.
    for (SVGElement* e : elements)
        if (isCode(e) && e->attr(0).isEmpty())
            e->setAttr(0, QStringLiteral("1"));
}
