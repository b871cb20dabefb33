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
// The game's record is Latin letters and digits alone, where the Ming face
// draws a lower-case l and the digit 1 alike (column l of a large board):
// a face that tells them apart (fonts-dejavu-core).
inline const QString RecordFamily = QStringLiteral("DejaVu Sans Mono");

// Installs the substitutes for both families; safe to call more than once.
void InstallFontSubstitutes();

// A font of `family` at `pixels` pixels.
QFont PixelFont(const QString& family, int pixels);
