#pragma once
#include <QImage>
#include <QRect>

#include <utility>
#include <vector>

class QWidget;

namespace plataforma {

// Puts images of an opaque widget's pixels straight into its window's
// backing store and shows them, without the whole repaint cycle (no paint
// event, no painter): for a widget that repaints a few small rectangles
// many times a second. Each pair is a rectangle of `w` and its pixels, of
// the store's format. False, with nothing done, when the store cannot take
// them as they are (not shown, covered by a sibling, scaled, another
// format): then the widget repaints the usual way.
bool CopiaEnVentana(QWidget& w, const std::vector<std::pair<QRect, const QImage*>>& trozos);

} // namespace plataforma
