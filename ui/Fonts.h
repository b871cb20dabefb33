// The window names its fonts by the families a Traditional Chinese Windows
// desktop has: "細明體" for the Chinese texts and "MS Sans Serif" for the
// rest.  Neither exists on a Debian desktop, so both are mapped to fonts
// that do: a Ming face that covers Traditional Chinese, and the default
// sans.
#pragma once

#include <QFont>
#include <QString>

inline const QString MingFamily = QStringLiteral("細明體");
inline const QString SansFamily = QStringLiteral("MS Sans Serif");

// Installs the substitutes for both families; safe to call more than once.
void InstallFontSubstitutes();

// A font of `family` at `pixels` pixels.
QFont PixelFont(const QString& family, int pixels);
