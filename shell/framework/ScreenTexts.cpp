/*
 * Answers the screens' questions for texts through one exchangeable provider. current picks the
 * installed object or else the static adapter, which forwards each call to the CScreensDefinition
 * singleton.
 */
#include "ScreenTexts.h"

#include "ScreensDefinition.h"

namespace {
class DefinitionTexts : public ScreenTexts {
public:
    int buttonCount(const QString& screen) override
    {
        return CScreensDefinition::instance()->getButtonBarNbButtons(screen);
    }
    QStringList buttonLabels(const QString& screen) override
    {
        return CScreensDefinition::instance()->getButtonBar(screen);
    }
    QString title(const QString& screen) override
    {
        const QString* t = CScreensDefinition::instance()->getTitle(screen);
        return t ? *t : QString();
    }
    QString message(const QString& id) override { return CScreensDefinition::instance()->getMessage(id); }
    QString menuText(const QString& screen, const QString& captionId) override
    {
        return CScreensDefinition::instance()->menuText(screen, captionId);
    }
    void loadAll() override { CScreensDefinition::instance()->loadAll(); }
};

// Holds no data and asks for the singleton on each call, so it stays usable after
// releaseDefinitions.
DefinitionTexts g_definitions;
ScreenTexts* g_provider = nullptr;
} // namespace

ScreenTexts::~ScreenTexts() = default;

ScreenTexts& ScreenTexts::current() { return g_provider ? *g_provider : g_definitions; }

// The pointer is kept as given: install null before the provider is destroyed.
void ScreenTexts::install(ScreenTexts* provider) { g_provider = provider; }

void ScreenTexts::releaseDefinitions() { CScreensDefinition::deleteInstance(); }
