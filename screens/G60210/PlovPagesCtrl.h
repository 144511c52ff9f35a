// The numbered picture pages of the chosen catalogue, one at a time, with
// previous and next page keys (F8, F9) and F10 back: the model-code pages
// G60210 and the index pages G60320 differ only in the guidance, the page
// count field, the picture and its alignment.
#pragma once

#include "PlovScreen.h"

class ScaledImage;

class PlovPagesCtrl : public PlovScreenCtrl {
    Q_OBJECT
public:
    struct Kind {
        const char* guidance;
        int countField;          // field of the catalogue record with the page count
        bool zeroIsSinglePage;   // "0" counts as one page too
        const char* pictureId;   // data id of the page pictures
        int alignment;
    };
    PlovPagesCtrl(WindowBase* window, const Kind& kind);
    ~PlovPagesCtrl() override;

    enum ItemId { ItemPrevious = 14, ItemNext = 15, ItemBack = 16 };

    // The number of pages of a count text: 1 for a single-page text, the
    // decimal value of a positive number, 0 for anything else.
    static int pageCount(const QString& text, bool zeroIsSinglePage);

    int page() const { return pageNumber; }
    int pages() const { return count; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void dispPreImage();
    void dispNextImage();
    void dispImage();

private:
    QString pagePath(int n) const;

    const Kind m_kind;
    ScaledImage* image = nullptr;
    QString catalogue;
    int pageNumber = 1;
    int count = 1;
    QString path;
};
