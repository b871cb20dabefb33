/*
 * Maps the two Windows family names to fonts the desktop has, and builds fonts sized in pixels,
 * which the screen's DPI does not change.
 */
#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

void InstallFontSubstitutes() {
    // fonts-arphic-uming; its TW face has the Traditional glyph forms.
    QFont::insertSubstitutions(MingFamily, {QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL UMing HK")});
    QFont::insertSubstitution(SansFamily, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

QFont PixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}
