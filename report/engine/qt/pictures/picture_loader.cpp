#include "report/engine/qt/pictures/picture_loader.h"

#include "platform/saturating_int.h"
#include "report/engine/qt/pictures/metafile.h"
#include "report/engine/qt/pictures/raster_decoder.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace ky {

namespace {

constexpr double kScreenTwipsPerPixel = 15;
// A metafile's picture is a raster for the screen (printing draws its vectors):
// larger than this many pixels it is drawn smaller, its proportions kept, so a
// header that claims a huge frame costs no more than a poster-sized screen picture.
constexpr double kMaxMetafilePixels = 4096.0 * 4096.0;

QImage metafilePicture(const QByteArray& bytes) {
    const QByteArray svg = metafileToSvg(bytes);
    if (svg.isEmpty()) return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QSizeF pixels = renderer.defaultSize();
    if (const auto twips = metafileSize(bytes)) pixels = *twips / kScreenTwipsPerPixel;
    pixels = QSizeF(std::clamp(pixels.width(), 1.0, double(kMaxPicturePixels)), std::clamp(pixels.height(), 1.0, double(kMaxPicturePixels)));
    if (const double area = pixels.width() * pixels.height(); area > kMaxMetafilePixels) pixels *= std::sqrt(kMaxMetafilePixels / area);
    const QSize size(std::clamp(roundedInt(pixels.width()), 1, kMaxPicturePixels),
                     std::clamp(roundedInt(pixels.height()), 1, kMaxPicturePixels));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

}  // namespace

QImage loadPicture(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    if (metafileKind(bytes) != MetafileKind::None) return metafilePicture(bytes);
    return decodeRaster(bytes);
}

}  // namespace ky
