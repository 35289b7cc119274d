#pragma once
// Help at hand: the user's manual (docs/uputstvo.html, compiled in) in a help window of its
// own, F1 to open it, and a one-line tooltip on each command button and field.

#include <QString>
#include <functional>

class QWidget;

namespace mainwindow {

// The manual's chapter on printing, an anchor of the manual.
inline constexpr char kPrintingChapter[] = "stampa";

// The property of a control that holds its one-line tooltip, for code that sets the
// tooltip anew (the checks' findings) and keeps that line in it.
inline constexpr char kHelpTipProperty[] = "helpTip";

// Shows the manual at `chapter` (an anchor of it; empty: its start) in the help window of
// `parent`, made on the first call and raised on the next ones. Returns that window.
QWidget* showManual(QWidget* parent, const QString& chapter = {});

// What the preview's help button does: the manual at printing, over the preview.
std::function<void(QWidget* preview)> previewHelp();

// F1 on `window` opens the manual; its command buttons and fields (found by their names)
// get their one-line tooltips.
void installHelp(QWidget& window);

} // namespace mainwindow
