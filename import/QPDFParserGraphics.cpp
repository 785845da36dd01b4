// Colours and graphics-state parameters, path construction and painting, and image
// XObjects.
//
// Colours: every space comes down to gray, RGB, CMYK, Lab or a palette over one of them
// (PdfColorSpaceReader); the colour operators keep their operands as components and
// convert them to 0-255 RGB at once, rounding to the nearest level and clamping only
// where a QColor is made. Each page starts in DeviceGray. Colour operators and Do end the
// pending text run first, so the glyphs before them keep their run's colour.
//
// Paths are built in page coordinates (CTM x page base matrix, y down) as their operators
// run, and handed to the document at each painting operator with a brush, a pen that
// strokes as the file says (cap, join, miter limit, dash) and the fill rule; n discards
// the path. Clipping is not imported: W and W* leave the path to the painting operator
// that follows them, which paints it or (n) drops it.
//
// Images are placed at the bounding box of the unit square under the CTM, turned and
// mirrored by the CTM's linear part, then turned with the page (PdfPageRotation).

#include "QPDFParser.h"

#include "DocumentBuilder.h"
#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfColorConverter.h"
#include "PdfDictionary.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfParser.h"
#include "PdfReportError.h"
#include "PdfValues.h"
#include "QPDFImage.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A number entry of an extended graphics state, by reference too; 0 for anything else.
double numberOf(PdfParser& reader, PdfObject* value)
{
    PdfObjectHolder number(value && value->Kind() == PdfObject::KindReference ? reader.ResolveReference(value) : value);
    return number.kind() == PdfObject::KindNumber ? number.as<PdfNumber>()->Value() : 0.0;
}

// Page coordinates from a file stay far inside what painting and the int rectangles of
// the document can take.
double boundedCoordinate(double v)
{
    if (std::isnan(v))
        return 0.0;
    return std::clamp(v, -ImportLimits::kMaxPageCoordinate, ImportLimits::kMaxPageCoordinate);
}

Qt::PenCapStyle capStyle(float cap)
{
    switch (truncateToInt(cap)) {
    case 1: return Qt::RoundCap;
    case 2: return Qt::SquareCap;
    default: return Qt::FlatCap;
    }
}

// PDF's miter join bevels a corner whose miter is longer than the limit, as Qt's SVG
// miter join does (Qt's own miter join clips it instead).
Qt::PenJoinStyle joinStyle(float join)
{
    switch (truncateToInt(join)) {
    case 1: return Qt::RoundJoin;
    case 2: return Qt::BevelJoin;
    default: return Qt::SvgMiterJoin;
    }
}

} // namespace

// --- colours

bool QPDFParser::SetColorSpaceName(PdfColorState& color, const char* name)
{
    const PdfColorSpace space = PdfColorSpace::FromName(QByteArray(name));
    if (!space.IsValid())
        return false;
    ApplyColorSpace(color, space);
    return true;
}

void QPDFParser::ApplyColorSpace(PdfColorState& color, const PdfColorSpace& space)
{
    color.spaceName.fill(0);
    std::strncpy(color.spaceName.data(), space.WorkingName(), PdfColorState::kMaxSpaceName);
    color.componentCount = space.Components();
    color.palette = space.Palette();
    color.tint = space.Tint();
}

void QPDFParser::ComputeColorRgb(PdfColorState& color)
{
    const char* name = color.spaceName.data();
    // A tint transform turns the operands into the working space's components; one that
    // fails leaves them as they are.
    static_assert(PdfFunction::kMaxInputs == PdfColorState::kComponents && PdfFunction::kMaxOutputs == PdfColorState::kComponents);
    std::array<double, PdfColorState::kComponents> operands {};
    std::copy(color.components.cbegin(), color.components.cend(), operands.begin());
    std::array<double, PdfColorState::kComponents> c = operands;
    if (color.tint.IsValid() && !color.tint.Evaluate(operands.data(), color.componentCount, c.data()))
        c = operands;
    const auto scaled = [](double v) { return PdfColorConverter::ScaleRounded(v); };
    if (std::strcmp(name, "DeviceGray") == 0) {
        color.red = color.green = color.blue = scaled(c[0]);
    } else if (std::strcmp(name, "DeviceCMYK") == 0) {
        double rgb[3];
        PdfColorConverter::CmykToRgb(c[0], c[1], c[2], c[3], rgb);
        color.red = scaled(rgb[0]);
        color.green = scaled(rgb[1]);
        color.blue = scaled(rgb[2]);
    } else if (std::strcmp(name, "Lab") == 0) {
        double rgb[3];
        PdfColorConverter::LabToRgb(c[0], c[1], c[2], rgb);
        color.red = scaled(rgb[0]);
        color.green = scaled(rgb[1]);
        color.blue = scaled(rgb[2]);
    } else if (std::strcmp(name, "DeviceRGB") == 0) {
        color.red = scaled(c[0]);
        color.green = scaled(c[1]);
        color.blue = scaled(c[2]);
    } else if (std::strcmp(name, "Indexed") == 0 && !color.palette.isEmpty()) {
        // The operand is an index into the palette, out-of-range ones taken to its ends.
        const int index = std::clamp(truncateToInt(c[0]), 0, color.palette.size() - 1);
        const QRgb rgb = color.palette[index];
        color.red = qRed(rgb);
        color.green = qGreen(rgb);
        color.blue = qBlue(rgb);
    }
}

PdfColorState& QPDFParser::colorOf(int stroke)
{
    PdfGraphicsState& state = m_states[size_t(m_stateIndex)];
    return stroke ? state.strokeColor : state.fillColor;
}

void QPDFParser::setColorFromOperands(int stroke, const char* spaceName)
{
    // The glyphs shown so far keep the colour their run was opened with.
    ShowText();
    FlushTextRun();
    PdfColorState& color = colorOf(stroke);
    const int count = std::min(m_numberCount, PdfColorState::kComponents);
    std::copy(m_numbers.cbegin(), m_numbers.cbegin() + count, color.components.begin());
    if (spaceName)
        SetColorSpaceName(color, spaceName);
    ComputeColorRgb(color);
}

void QPDFParser::pdf_run_G() { setColorFromOperands(1, "DeviceGray"); }
void QPDFParser::pdf_run_g() { setColorFromOperands(0, "DeviceGray"); }
void QPDFParser::pdf_run_RG() { setColorFromOperands(1, "DeviceRGB"); }
void QPDFParser::pdf_run_rg() { setColorFromOperands(0, "DeviceRGB"); }
void QPDFParser::pdf_run_K() { setColorFromOperands(1, "DeviceCMYK"); }
void QPDFParser::pdf_run_k() { setColorFromOperands(0, "DeviceCMYK"); }
// A name operand (a pattern) is not used; the numbers before it are.
void QPDFParser::pdf_run_SC() { setColorFromOperands(1, nullptr); }
void QPDFParser::pdf_run_sc() { setColorFromOperands(0, nullptr); }

void QPDFParser::SetColorSpace(int stroke)
{
    ShowText();
    FlushTextRun();
    PdfColorState& target = colorOf(stroke);
    // Device names and their abbreviations need no resource; a resource of such a name
    // is never looked up.
    if (SetColorSpaceName(target, m_nameOperand.constData()))
        return;
    if (!m_pageResources || !m_reader)
        return;
    auto* resources = m_pageResources.as<PdfDictionary>();
    PdfObjectHolder spaces(m_resourceCache.resolve(*m_reader, resources->GetKey(QStringLiteral("ColorSpace"))));
    if (spaces.kind() != PdfObject::KindDictionary) {
        PdfReportError(0, "No ColorSpace in this page");
        return;
    }
    const PdfObject* entry = PdfResourceEntry(*spaces.as<PdfDictionary>(), m_nameOperand);
    if (entry && entry->Kind() == PdfObject::KindName
        && SetColorSpaceName(target, static_cast<const PdfName*>(entry)->Text().toLatin1().constData()))
        return;
    ParseColorSpaceArray(spaces.as<PdfDictionary>(), stroke);
}

void QPDFParser::ParseColorSpaceArray(PdfDictionary* colorSpaces, int stroke)
{
    // A space that cannot be reduced (Pattern, an unknown family) leaves the colour as it
    // was: drawing goes on in the previous colour.
    const PdfColorSpace space = m_colorSpaces.Read(PdfResourceEntry(*colorSpaces, m_nameOperand));
    if (space.IsValid())
        ApplyColorSpace(colorOf(stroke), space);
}

// --- graphics-state parameters

void QPDFParser::pdf_run_gs()
{
    if (m_graphicsStateResources.kind() != PdfObject::KindDictionary || !m_reader)
        return;
    auto* states = m_graphicsStateResources.as<PdfDictionary>();
    PdfObjectHolder holder(m_resourceCache.resolve(*m_reader, PdfResourceEntry(*states, m_nameOperand)));
    if (holder.kind() != PdfObject::KindDictionary)
        return;
    PdfGraphicsState& state = m_states[size_t(m_stateIndex)];
    const auto& entries = holder.as<PdfDictionary>()->Entries();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString& key = it.key();
        if (key == QLatin1String("ca"))
            state.fillColor.alpha = float(numberOf(*m_reader, it.value()));
        else if (key == QLatin1String("CA"))
            state.strokeColor.alpha = float(numberOf(*m_reader, it.value()));
        else if (key == QLatin1String("LW"))
            state.lineWidth = float(numberOf(*m_reader, it.value()));
        else if (key == QLatin1String("LJ"))
            state.lineJoin = float(numberOf(*m_reader, it.value()));
        else if (key == QLatin1String("ML"))
            state.miterLimit = float(numberOf(*m_reader, it.value()));
        else if (key == QLatin1String("LC"))
            state.lineCap = float(numberOf(*m_reader, it.value()));
        else if (key == QLatin1String("D"))
            applyExtGStateDash(it.value());
    }
}

void QPDFParser::applyExtGStateDash(PdfObject* value)
{
    // [[dash array] phase]; anything else is ignored.
    PdfObjectHolder dash(value && value->Kind() == PdfObject::KindReference ? m_reader->ResolveReference(value) : value);
    if (dash.kind() != PdfObject::KindArray || dash.as<PdfArray>()->Count() != 2)
        return;
    PdfObject* first = dash.as<PdfArray>()->GetItem(0);
    PdfObjectHolder lengths(first && first->Kind() == PdfObject::KindReference ? m_reader->ResolveReference(first) : first);
    if (lengths.kind() != PdfObject::KindArray)
        return;
    std::vector<double> array;
    const auto* items = lengths.as<PdfArray>();
    for (int i = 0; i < std::min(items->Count(), ImportLimits::kMaxArrayOperandNumbers); ++i)
        array.push_back(numberOf(*m_reader, items->GetItem(i)));
    setDash(array, float(numberOf(*m_reader, dash.as<PdfArray>()->GetItem(1))));
}

void QPDFParser::setDash(const std::vector<double>& array, float phase)
{
    PdfGraphicsState& state = m_states[size_t(m_stateIndex)];
    state.dashArray = array;
    state.dashCount = int(array.size());
    state.dashPhase = phase;
}

void QPDFParser::pdf_run_w() { m_states[size_t(m_stateIndex)].lineWidth = m_numbers[0]; }
void QPDFParser::pdf_run_J() { m_states[size_t(m_stateIndex)].lineCap = m_numbers[0]; }
void QPDFParser::pdf_run_j() { m_states[size_t(m_stateIndex)].lineJoin = m_numbers[0]; }
void QPDFParser::pdf_run_M() { m_states[size_t(m_stateIndex)].miterLimit = m_numbers[0]; }

void QPDFParser::pdf_run_d()
{
    // [array] phase d, as gs sets it with /D; without an array (inside a text object the
    // array was TJ's) nothing changes.
    if (m_hasArrayOperand)
        setDash(std::vector<double>(m_arrayNumbers.cbegin(), m_arrayNumbers.cend()), m_numbers[0]);
}

void QPDFParser::pdf_run_n() { ClearPath(); }
void QPDFParser::pdf_run_sh() {}

// --- paths

QPointF QPDFParser::mapPoint(float x, float y) const
{
    const PdfMatrix m = MatrixConcat(m_states[size_t(m_stateIndex)].ctm, m_pageBaseMatrix);
    return QPointF(boundedCoordinate(double(m[0]) * x + double(m[2]) * y + double(m[4])),
                   boundedCoordinate(double(m[1]) * x + double(m[3]) * y + double(m[5])));
}

bool QPDFParser::admitPathElements(int count)
{
    if (m_currentPath.elementCount() + count <= ImportLimits::kMaxPathElements)
        return true;
    if (!m_pathTruncated)
        PdfReportError(0, QStringLiteral("QPDFParser: page %1: a path too long, its rest is left out.")
                              .arg(m_currentPage));
    m_pathTruncated = true;
    return false;
}

bool QPDFParser::hasCurrentPoint() const
{
    // Drawing without a current point is an error in the file; Qt would start at (0, 0).
    return m_currentPath.elementCount() > 0;
}

void QPDFParser::pdf_run_m()
{
    if (admitPathElements(1))
        m_currentPath.moveTo(mapPoint(m_numbers[0], m_numbers[1]));
}

void QPDFParser::pdf_run_l()
{
    if (hasCurrentPoint() && admitPathElements(1))
        m_currentPath.lineTo(mapPoint(m_numbers[0], m_numbers[1]));
}

void QPDFParser::pdf_run_c()
{
    if (hasCurrentPoint() && admitPathElements(3))
        m_currentPath.cubicTo(mapPoint(m_numbers[0], m_numbers[1]), mapPoint(m_numbers[2], m_numbers[3]),
                              mapPoint(m_numbers[4], m_numbers[5]));
}

void QPDFParser::pdf_run_v()
{
    if (hasCurrentPoint() && admitPathElements(3))
        m_currentPath.cubicTo(m_currentPath.currentPosition(), mapPoint(m_numbers[0], m_numbers[1]),
                              mapPoint(m_numbers[2], m_numbers[3]));
}

void QPDFParser::pdf_run_y()
{
    if (!hasCurrentPoint() || !admitPathElements(3))
        return;
    const QPointF end = mapPoint(m_numbers[2], m_numbers[3]);
    m_currentPath.cubicTo(mapPoint(m_numbers[0], m_numbers[1]), end, end);
}

void QPDFParser::pdf_run_re()
{
    if (!admitPathElements(5))
        return;
    const float x = m_numbers[0];
    const float y = m_numbers[1];
    const float w = m_numbers[2];
    const float h = m_numbers[3];
    m_currentPath.moveTo(mapPoint(x, y));
    m_currentPath.lineTo(mapPoint(x + w, y));
    m_currentPath.lineTo(mapPoint(x + w, y + h));
    m_currentPath.lineTo(mapPoint(x, y + h));
    m_currentPath.closeSubpath();
}

void QPDFParser::pdf_run_h()
{
    if (hasCurrentPoint())
        m_currentPath.closeSubpath();
}

void QPDFParser::pdf_run_W() {}

void QPDFParser::ClearPath()
{
    m_currentPath = QPainterPath();
    m_pathTruncated = false;
}

void QPDFParser::PaintPaths(bool close, bool fill, bool stroke, bool evenOdd)
{
    PaintPath(close, fill, stroke, evenOdd);
    ClearPath();
}

void QPDFParser::PaintPath(bool close, bool fill, bool stroke, bool evenOdd)
{
    // A path with nothing to paint (no elements, or a lone move) makes no object.
    if (m_currentPath.isEmpty())
        return;
    QPainterPath path = m_currentPath;
    if (close)
        path.closeSubpath();
    path.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    RotatePath(path);
    const QBrush brush = fill ? QBrush(m_states[size_t(m_stateIndex)].fillColor.toColor()) : QBrush();
    const QPen pen = stroke ? strokePen() : QPen(Qt::NoPen);
    DocumentBuilder* b = builder();
    if (b && AdmitPageObject())
        b->addPath(path, brush, pen, m_currentPage);
}

QPen QPDFParser::strokePen() const
{
    const PdfGraphicsState& state = m_states[size_t(m_stateIndex)];
    const PdfMatrix& m = state.ctm;
    const double scale = std::sqrt(std::fabs(double(m[0]) * m[3] - double(m[1]) * m[2]));
    double width = scale * state.lineWidth;
    width = std::isfinite(width) ? std::clamp(std::fabs(width), 0.0, ImportLimits::kMaxPenWidth) : 0.0;
    QPen pen(QBrush(state.strokeColor.toColor()), width, Qt::SolidLine, capStyle(state.lineCap),
             joinStyle(state.lineJoin));
    pen.setMiterLimit(std::isfinite(state.miterLimit) ? std::max(double(state.miterLimit), 1.0) : 10.0);
    setDashPattern(pen, state, std::isfinite(scale) ? scale : 1.0);
    return pen;
}

void QPDFParser::setDashPattern(QPen& pen, const PdfGraphicsState& state, double scale) const
{
    // PDF counts dash lengths in user units, Qt in pen widths (a width-0 pen's in
    // pixels). An odd array is repeated to make it even; one with no length above 0, or
    // with a length below 0 or not finite, strokes solid.
    const double unit = pen.widthF() > 0 ? pen.widthF() : 1.0;
    const int count = std::min(state.dashCount, int(state.dashArray.size()));
    if (count <= 0)
        return;
    QVector<qreal> pattern;
    bool anyLength = false;
    for (int i = 0; i < count; ++i) {
        const double length = state.dashArray[size_t(i)] * scale / unit;
        if (!std::isfinite(length) || length < 0)
            return;
        anyLength = anyLength || length > 0;
        pattern.append(length);
    }
    const double phase = state.dashPhase * scale / unit;
    if (!anyLength || !std::isfinite(phase))
        return;
    if (pattern.size() % 2 == 1)
        pattern += pattern;
    // A dash of length 0 is a dot where the cap is round or square; Qt draws nothing for
    // it, so it gets a length too short to see.
    for (int i = 0; i < pattern.size(); i += 2)
        pattern[i] = std::max(pattern[i], ImportLimits::kMinDashLength);
    pen.setDashPattern(pattern);
    pen.setDashOffset(phase);
}

void QPDFParser::RotatePath(QPainterPath& path) const
{
    path = PageTurn().MapPath(path);
}

QRectF QPDFParser::RotateRect(const QRectF& rect) const
{
    return PageTurn().MapRect(rect);
}

// --- images

void QPDFParser::pdf_run_Do()
{
    ShowText();
    FlushTextRun();
    const PdfGraphicsState& state = m_states[size_t(m_stateIndex)];
    QPDFImage image;
    auto* xobjects = m_imageResources.kind() == PdfObject::KindDictionary ? m_imageResources.as<PdfDictionary>() : nullptr;
    if (!image.Read(xobjects, m_reader.get(), m_colorSpaces, m_nameOperand, state.fillColor.toColor(),
                    state.fillColor.alpha255()))
        return;
    const QImage& picture = image.Image();
    const PdfMatrix& m = state.ctm;
    // Pixel coordinates of the picture (row 0 at the unit square's top) onto the page,
    // y down: the linear part of CTM x page base matrix over the picture's size.
    const double w = picture.width();
    const double h = picture.height();
    const QTransform linear(double(m[0]) / w, -double(m[1]) / w, -double(m[2]) / h, double(m[3]) / h, 0, 0);
    if (!std::isfinite(linear.determinant()) || linear.determinant() == 0) {
        PdfReportError(0, "QPDFParser::pdf_run_Do: the image is placed on no area.");
        return;
    }
    const QRect rect = placementRect();
    image.Transform(linear, m_turnedImages);
    const QImage placed = PageTurn().TurnImage(image.Image());
    DocumentBuilder* b = builder();
    if (!placed.isNull() && b && AdmitPageObject())
        b->addImage(rect, placed, m_currentPage);
}

QRect QPDFParser::placementRect() const
{
    // The mapped unit square on the turned page, made whole. Not a unit taller, as
    // poppler draws it: the document saves a picture at its rectangle, so a taller one
    // would grow by a unit with every save and reopen.
    const PdfRect r = MatrixMapRect(m_states[size_t(m_stateIndex)].ctm, PdfRect { { 0, 0, 1, 1 } });
    const double x1 = boundedCoordinate(r[0]);
    const double x2 = boundedCoordinate(r[2]);
    const double y1 = m_pageHeight - boundedCoordinate(r[3]);
    const double y2 = m_pageHeight - boundedCoordinate(r[1]);
    const QRectF box = RotateRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
    // Each edge rounds on its own, so none lies more than half a unit from the square's.
    const int left = roundHalfUp(box.left());
    const int top = roundHalfUp(box.top());
    const int right = roundHalfUp(box.right());
    const int bottom = roundHalfUp(box.bottom());
    return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
}
