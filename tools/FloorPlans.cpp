/*
 * Paints the bundled floor plans as 1200 x 900 images from three plans held in millimetres. Each
 * plan lists rectangular rooms, plus doors and windows as openings on wall centre lines. FloorPlan
 * finds a plan by name and hands it to PlanPainter. Its constructor fits the plan's bounds into
 * the image; Paint then lays down walls, cuts the openings and draws their symbols, writes room
 * names and areas, and adds dimension chains along the top and the left. Wall thickness is never
 * stored: it is worked out by asking InsideSomeRoom whether a room lies 60 mm beyond a wall line.
 */
#include "FloorPlans.h"

#include "SymbolPictures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

// A plan is described in millimetres on the wall centre lines; rooms are
// rectangles that share walls. A wall piece is exterior when no room lies
// beyond it, which decides its thickness.

namespace {

// Wall thicknesses in millimetres, centred on the room lines: an exterior wall reaches 120 mm
// either side of its line, an interior one 60 mm.
constexpr int ExteriorWall = 240;
constexpr int InteriorWall = 120;

// A rectangle in millimetres, with y growing downwards on the image; a balcony ahead of the front
// wall has a negative top.
struct Room {
    const char *name;
    int left, top, right, bottom;
};

// Opening leaves only the cleared gap, Sliding draws two overlapping leaves, and Swing draws a
// leaf with its arc.
enum DoorKind { Swing, Sliding, Opening };

// An opening in the wall on the line x = at (vertical) or y = at, from
// `from` to `to` along it.
struct Door {
    bool vertical;
    int at, from, to;
    DoorKind kind = Swing;
    int side = 1; // the leaf swings towards +x/+y (1) or -x/-y (-1)
    // When set, the hinge sits at `to`, otherwise at `from`. Side and hingeAtEnd are read only for
    // Swing doors, so Sliding and Opening entries leave them at their defaults.
    bool hingeAtEnd = false;
};

struct Window {
    bool vertical;
    int at, from, to;
};

struct Plan {
    const char *name;
    std::vector<Room> rooms;
    std::vector<Door> doors;
    std::vector<Window> windows;
};

// Built once on first use, and its order is the order FloorPlanNames reports. Rooms must meet on
// exactly equal coordinates, since the dimension chains collect room edges by exact comparison.
const std::vector<Plan> &Plans()
{
    static const std::vector<Plan> plans = {
        {"一室一厅",
         {
             {"卧室", 0, 0, 3600, 3900},
             {"客厅", 3600, 0, 7800, 3900},
             {"厨房", 0, 3900, 2400, 6600},
             {"餐厅", 2400, 3900, 5400, 6600},
             {"卫生间", 5400, 3900, 7800, 6600},
             {"阳台", 3600, -1500, 7800, 0},
         },
         {
             {false, 3900, 2600, 3500, Swing, -1, true},
             {true, 2400, 4200, 5000, Swing, -1, false},
             {true, 5400, 5600, 6400, Swing, 1, true},
             {false, 6600, 3000, 4000, Swing, -1, false},
             {false, 3900, 3900, 5200, Opening},
             {false, 0, 4200, 7200, Sliding},
         },
         {
             {false, 0, 900, 2700},
             {false, 6600, 600, 1800},
             {false, 6600, 6200, 7200},
             {true, 7800, 1000, 2900},
             {false, -1500, 4100, 7300},
         }},
        {"两室一厅",
         {
             {"主卧", 0, 0, 3600, 4200},
             {"客厅", 3600, 0, 7200, 4200},
             {"次卧", 7200, 0, 10200, 4200},
             {"厨房", 0, 4200, 2700, 7500},
             {"餐厅", 2700, 4200, 7500, 7500},
             {"卫生间", 7500, 4200, 10200, 7500},
             {"阳台", 3600, -1500, 7200, 0},
         },
         {
             {true, 3600, 3200, 4100, Swing, -1, true},
             {true, 7200, 3200, 4100, Swing, 1, true},
             {true, 2700, 4500, 5300, Swing, -1, false},
             {true, 7500, 6400, 7200, Swing, 1, true},
             {false, 7500, 4000, 5000, Swing, -1, false},
             {false, 4200, 3900, 7000, Opening},
             {false, 0, 3900, 6900, Sliding},
         },
         {
             {false, 0, 900, 2700},
             {false, 0, 7900, 9500},
             {true, 0, 5000, 6600},
             {false, 7500, 8400, 9500},
             {true, 10200, 1200, 3000},
             {false, -1500, 4000, 6800},
         }},
        {"三室两厅",
         {
             {"次卧", 0, 0, 3300, 4200},
             {"客厅", 3300, 0, 7800, 4200},
             {"主卧", 7800, 0, 12000, 4200},
             {"书房", 0, 4200, 3300, 8700},
             {"餐厅", 3300, 4200, 7800, 8700},
             {"卫生间", 7800, 4200, 10200, 6000},
             {"厨房", 7800, 6000, 10200, 8700},
             {"主卫", 10200, 4200, 12000, 8700},
             {"阳台", 3300, -1500, 7800, 0},
         },
         {
             {true, 3300, 3200, 4100, Swing, -1, true},
             {true, 7800, 3200, 4100, Swing, 1, true},
             {true, 3300, 5000, 5900, Swing, -1, false},
             {true, 7800, 5000, 5700, Swing, 1, true},
             {true, 7800, 7000, 7900, Sliding},
             {false, 4200, 10600, 11400, Swing, 1, false},
             {false, 8700, 5000, 6000, Swing, -1, false},
             {false, 4200, 3600, 7500, Opening},
             {false, 0, 3600, 7500, Sliding},
         },
         {
             {false, 0, 700, 2600},
             {false, 0, 8900, 10900},
             {true, 0, 5600, 7600},
             {false, 8700, 8400, 9600},
             {true, 12000, 5800, 7000},
             {true, 12000, 1200, 3000},
             {false, -1500, 3600, 7500},
         }},
    };
    return plans;
}

// The comparisons are strict, so a point on a wall line lies in no room. That is why callers probe
// 60 mm off the line rather than on it.
bool InsideSomeRoom(const Plan &plan, double x, double y)
{
    for (const Room &room : plan.rooms)
        if (x > room.left && x < room.right && y > room.top && y < room.bottom)
            return true;
    return false;
}

class PlanPainter {
public:
    // The bounds start at zero, so the millimetre origin always lies inside them. For the first
    // plan the rooms span x 0 to 7800 and y −1500 to 6600, giving scale = min(940/7800, 640/8100)
    // ≈ 0.0790 px/mm. Height limits it, so the 616 px wide plan is centred at originX ≈ 352, and
    // originY = 190 + 1500 × 0.0790 ≈ 308.5.
    PlanPainter(QPainter &painter, const Plan &plan) : p(painter), plan(plan)
    {
        for (const Room &room : plan.rooms) {
            minX = std::min(minX, room.left);
            minY = std::min(minY, room.top);
            maxX = std::max(maxX, room.right);
            maxY = std::max(maxY, room.bottom);
        }
        // Room for two rows of dimensions on the top and the left.
        const double availableWidth = 1200 - 190 - 70;
        const double availableHeight = 900 - 190 - 70;
        scale = std::min(availableWidth / (maxX - minX), availableHeight / (maxY - minY));
        originX = 190 + (availableWidth - (maxX - minX) * scale) / 2 - minX * scale;
        originY = 190 + (availableHeight - (maxY - minY) * scale) / 2 - minY * scale;
    }

    // The order matters. Openings are cut only after every wall band is painted, so no later band
    // covers them, and names and dimensions come last so nothing paints over them.
    void Paint()
    {
        for (const Room &room : plan.rooms)
            Walls(room);
        for (const Window &window : plan.windows)
            DrawWindow(window);
        for (const Door &door : plan.doors)
            DrawDoor(door);
        for (const Room &room : plan.rooms)
            RoomName(room);
        Dimensions();
    }

private:
    QPainter &p;
    const Plan &plan;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    double scale = 1, originX = 0, originY = 0;

    // Maps millimetres to image pixels; Len scales a length without adding the offset.
    QPointF At(double x, double y) const { return {originX + x * scale, originY + y * scale}; }
    double Len(double mm) const { return mm * scale; }

    // A wall band centred on a line, in millimetres.
    QRectF Band(bool vertical, double at, double from, double to, double thickness) const
    {
        if (vertical)
            return QRectF(At(at - thickness / 2, from), At(at + thickness / 2, to));
        return QRectF(At(from, at - thickness / 2), At(to, at + thickness / 2));
    }

    // The walls round a room, exterior pieces thicker; corners are squared
    // by running each band half a wall past its ends.
    void Walls(const Room &room)
    {
        struct Edge {
            bool vertical;
            int at, from, to;
            int outward;
        };
        const Edge edges[] = {{false, room.top, room.left, room.right, -1},
                              {false, room.bottom, room.left, room.right, 1},
                              {true, room.left, room.top, room.bottom, -1},
                              {true, room.right, room.top, room.bottom, 1}};
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        for (const Edge &edge : edges) {
            // Each edge is walked in 50 mm steps, probing the middle of each step 60 mm outside
            // the room. Probes are capped 1 mm short of the end so the final one stays off the
            // corner. A run of equal exterior-ness is drawn as one band when the result changes or
            // the edge ends.
            const int step = 50;
            int runStart = edge.from;
            bool runExterior = false;
            for (int s = edge.from; s <= edge.to; s += step) {
                const double probe = std::min(s + step / 2.0, double(edge.to) - 1);
                const double beyond = edge.at + edge.outward * 60.0;
                // In the first plan, the top edge of the room at x 3600 to 7800 probes y −60,
                // inside the balcony, so it is interior. The room at x 0 to 3600 probes where no
                // room lies, so its top edge is exterior.
                const bool exterior = edge.vertical ? !InsideSomeRoom(plan, beyond, probe)
                                                    : !InsideSomeRoom(plan, probe, beyond);
                // Last is the step whose successor would pass the end: with from 0 and to 3600
                // that is s = 3600, so runEnd lands exactly on the corner.
                const bool last = s + step > edge.to;
                if (s == edge.from)
                    runExterior = exterior;
                if (exterior != runExterior || last) {
                    const int runEnd = last ? edge.to : s;
                    const int t = runExterior ? ExteriorWall : InteriorWall;
                    p.drawRect(
                        Band(edge.vertical, edge.at, runStart - t / 2.0, runEnd + t / 2.0, t));
                    // The next run starts where the change was seen. A wall shared by two rooms is
                    // painted once from each side, and both passes find a room beyond, so they
                    // agree on the interior thickness.
                    runStart = s;
                    runExterior = exterior;
                }
            }
        }
    }

    // Clears the wall over an opening (the widest wall, so both kinds go).
    void Gap(bool vertical, int at, int from, int to)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(Band(vertical, at, from, to, ExteriorWall + 20));
        // Jambs close the cut wall ends.
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        // The jambs take the thickness found at the opening's midpoint, half of it on each side of
        // the line.
        const double t = WallThickness(vertical, at, (from + to) / 2.0) / 2.0;
        for (int end : {from, to}) {
            if (vertical)
                p.drawLine(At(at - t, end), At(at + t, end));
            else
                p.drawLine(At(end, at - t), At(end, at + t));
        }
    }

    // Interior only when rooms lie 60 mm to both sides. A line with a room on one side only, such
    // as the front wall at y 0 behind the first plan's bedroom, counts as exterior.
    double WallThickness(bool vertical, int at, double along) const
    {
        const bool before =
            vertical ? InsideSomeRoom(plan, at - 60, along) : InsideSomeRoom(plan, along, at - 60);
        const bool after =
            vertical ? InsideSomeRoom(plan, at + 60, along) : InsideSomeRoom(plan, along, at + 60);
        return before && after ? InteriorWall : ExteriorWall;
    }

    void DrawWindow(const Window &w)
    {
        Gap(w.vertical, w.at, w.from, w.to);
        // With an exterior wall t is 240: the frame's edges lie at ±120 mm and the two inner lines
        // at ±40, splitting the band into three 80 mm strips.
        const double t = WallThickness(w.vertical, w.at, (w.from + w.to) / 2.0);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(Band(w.vertical, w.at, w.from, w.to, t));
        // The glazing: two lines inside the frame, three in all with its middle.
        for (double offset : {-t / 6, t / 6}) {
            if (w.vertical)
                p.drawLine(At(w.at + offset, w.from), At(w.at + offset, w.to));
            else
                p.drawLine(At(w.from, w.at + offset), At(w.to, w.at + offset));
        }
    }

    void DrawDoor(const Door &d)
    {
        Gap(d.vertical, d.at, d.from, d.to);
        const double width = d.to - d.from;
        p.setBrush(Qt::NoBrush);
        // An Opening keeps only the cleared gap and its jambs.
        if (d.kind == Opening)
            return;
        if (d.kind == Sliding) {
            // Two leaves that overlap in the middle of the opening.
            p.setPen(QPen(Qt::black, 2));
            // Taking 0.55 of the width makes the leaves overlap by a tenth of it. The first plan's
            // sliding door at y 0 runs from 4200 to 7200: one leaf covers 4200 to 5850, 30 mm
            // before the line, and the other 5550 to 7200, 30 mm beyond it, overlapping by 300 mm.
            const double overlap = width * 0.55;
            if (d.vertical) {
                p.drawLine(At(d.at - 30, d.from), At(d.at - 30, d.from + overlap));
                p.drawLine(At(d.at + 30, d.to - overlap), At(d.at + 30, d.to));
            } else {
                p.drawLine(At(d.from, d.at - 30), At(d.from + overlap, d.at - 30));
                p.drawLine(At(d.to - overlap, d.at + 30), At(d.to, d.at + 30));
            }
            return;
        }
        // The leaf is as long as the opening is wide and stands at the hinge towards `side`. An
        // arc of that radius joins its end to the free jamb.
        const int hinge = d.hingeAtEnd ? d.to : d.from;
        const int free = d.hingeAtEnd ? d.from : d.to;
        // The leaf stands open at right angles to the wall.
        QPointF hingePoint, leafEnd, closedEnd;
        if (d.vertical) {
            hingePoint = At(d.at, hinge);
            leafEnd = At(d.at + d.side * width, hinge);
            closedEnd = At(d.at, free);
        } else {
            hingePoint = At(hinge, d.at);
            leafEnd = At(hinge, d.at + d.side * width);
            closedEnd = At(free, d.at);
        }
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(hingePoint, leafEnd);
        p.setPen(QPen(Qt::black, 1));
        const double r = Len(width);
        const QRectF circle(hingePoint.x() - r, hingePoint.y() - r, 2 * r, 2 * r);
        // Qt angles run counter-clockwise with y up: negate the screen angles.
        const double a1 =
            -std::atan2(leafEnd.y() - hingePoint.y(), leafEnd.x() - hingePoint.x()) * 180 / M_PI;
        const double a2 =
            -std::atan2(closedEnd.y() - hingePoint.y(), closedEnd.x() - hingePoint.x()) * 180 /
            M_PI;
        // Wrapping the difference into −180..180 makes drawArc take the quarter turn between leaf
        // and jamb instead of the long way round. The first plan's first door hinges at x 3500 on
        // y 3900 with side −1: a1 = 90 with the leaf pointing up, a2 = −180 towards the jamb, and
        // sweep −270 becomes 90.
        double sweep = a2 - a1;
        while (sweep > 180)
            sweep -= 360;
        while (sweep < -180)
            sweep += 360;
        // drawArc takes its angles in sixteenths of a degree.
        p.drawArc(circle, int(std::lround(a1 * 16)), int(std::lround(sweep * 16)));
    }

    void RoomName(const Room &room)
    {
        // The name goes in a 30 px box just above the room's centre and the area in a 20 px box
        // just below it.
        const QPointF centre = At((room.left + room.right) / 2.0, (room.top + room.bottom) / 2.0);
        QFont font(SansFace());
        font.setPixelSize(22);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(centre.x() - 100, centre.y() - 28, 200, 30), Qt::AlignCenter,
                   QString::fromUtf8(room.name));
        // Square millimetres become square metres: 3600 × 3900 gives 14.04, shown with one decimal
        // as 14.0.
        const double area = double(room.right - room.left) * (room.bottom - room.top) / 1e6;
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(QColor(90, 90, 90));
        p.drawText(QRectF(centre.x() - 100, centre.y() + 2, 200, 20), Qt::AlignCenter,
                   QString::number(area, 'f', 1) + QStringLiteral("m²"));
    }

    // A dimension chain: extension ticks at every axis, the figure over each span.
    void Chain(const std::vector<int> &axes, bool vertical, double line)
    {
        QFont font(SansFace());
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(QPen(Qt::black, 1));
        // The axes arrive sorted, from a std::set in Dimensions. Points a and b are the first and
        // last axis projected onto the given screen line.
        const QPointF a = vertical ? QPointF(line, At(0, axes.front()).y())
                                   : QPointF(At(axes.front(), 0).x(), line);
        const QPointF b = vertical ? QPointF(line, At(0, axes.back()).y())
                                   : QPointF(At(axes.back(), 0).x(), line);
        p.drawLine(a, b);
        for (size_t i = 0; i < axes.size(); ++i) {
            const double pos = vertical ? At(0, axes[i]).y() : At(axes[i], 0).x();
            // Architectural ticks: short slashes at 45 degrees.
            if (vertical) {
                p.drawLine(QPointF(line - 6, pos), QPointF(line + 6, pos));
                // Only the slash is 2 px wide; the pen goes back to 1 px for the next extension
                // tick and for the figures.
                p.setPen(QPen(Qt::black, 2));
                p.drawLine(QPointF(line - 4, pos + 4), QPointF(line + 4, pos - 4));
            } else {
                p.drawLine(QPointF(pos, line - 6), QPointF(pos, line + 6));
                p.setPen(QPen(Qt::black, 2));
                p.drawLine(QPointF(pos - 4, line + 4), QPointF(pos + 4, line - 4));
            }
            p.setPen(QPen(Qt::black, 1));
            // The last axis has no span after it, only its tick.
            if (i + 1 == axes.size())
                break;
            const double next = vertical ? At(0, axes[i + 1]).y() : At(axes[i + 1], 0).x();
            // The figures are spans in millimetres, not pixels.
            const QString figure = QString::number(axes[i + 1] - axes[i]);
            if (vertical) {
                p.save();
                p.translate(line - 6, (pos + next) / 2);
                // Rotating by −90 degrees makes the left-hand figures read from bottom to top,
                // centred between their ticks.
                p.rotate(-90);
                p.drawText(QRectF(-60, -20, 120, 18), Qt::AlignCenter, figure);
                p.restore();
            } else {
                p.drawText(QRectF((pos + next) / 2 - 60, line - 24, 120, 18), Qt::AlignCenter,
                           figure);
            }
        }
    }

    void Dimensions()
    {
        // Along the top: the axes of the rooms on the front wall; on the left:
        // those of the rooms on the left wall. Each with the overall size outside.
        std::set<int> xs, ys;
        // frontTop becomes 0 when any room starts at y 0, which keeps a balcony at negative y off
        // the top chain. leftTop and leftBottom start at the opposite extremes so the first room
        // on the left wall sets both.
        int frontTop = maxY, leftTop = maxY, leftBottom = minY;
        for (const Room &room : plan.rooms)
            if (room.top == 0)
                frontTop = 0;
        // For the first plan this gives x axes 0, 3600 and 7800 (spans 3600 and 4200, overall
        // 7800), and y axes 0, 3900 and 6600 from the two rooms at x 0.
        for (const Room &room : plan.rooms) {
            if (room.top == frontTop) {
                xs.insert(room.left);
                xs.insert(room.right);
            }
            if (room.left == minX) {
                ys.insert(room.top);
                ys.insert(room.bottom);
                leftTop = std::min(leftTop, room.top);
                leftBottom = std::max(leftBottom, room.bottom);
            }
        }
        // The chains start one exterior wall width outside the outermost line, with the detailed
        // row 40 px further out and the overall size 45 px beyond that.
        const double top = At(0, minY).y() - Len(ExteriorWall);
        const double left = At(minX, 0).x() - Len(ExteriorWall);
        const std::vector<int> xAxes(xs.begin(), xs.end()), yAxes(ys.begin(), ys.end());
        Chain(xAxes, false, top - 40);
        Chain({xAxes.front(), xAxes.back()}, false, top - 85);
        Chain(yAxes, true, left - 40);
        Chain({leftTop, leftBottom}, true, left - 85);
        // Extension lines from the outermost dimension down to the walls.
        p.setPen(QPen(QColor(120, 120, 120), 1));
        // Each extension line runs from 6 px past the overall chain (top − 91) to 8 px short of
        // the baseline.
        for (int x : xAxes)
            p.drawLine(QPointF(At(x, 0).x(), top - 91), QPointF(At(x, 0).x(), top - 8));
        for (int y : yAxes)
            p.drawLine(QPointF(left - 91, At(0, y).y()), QPointF(left - 8, At(0, y).y()));
    }
};

} // namespace

// Returns the names in the order Plans holds them, decoded from UTF-8.
QStringList FloorPlanNames()
{
    QStringList names;
    for (const Plan &plan : Plans())
        names << QString::fromUtf8(plan.name);
    return names;
}

// A name matching no plan throws std::invalid_argument instead of returning an image.
QImage FloorPlan(const QString &name)
{
    for (const Plan &plan : Plans()) {
        if (name != QString::fromUtf8(plan.name))
            continue;
        // PlanPainter's margins assume exactly this size. Its plan area ends at y 830, leaving the
        // strip at y 850 for the title, which is the name with a fixed suffix.
        QImage image(1200, 900, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PlanPainter(painter, plan).Paint();
        QFont font(SansFace());
        font.setPixelSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 850, 1200, 40), Qt::AlignCenter,
                         name + QStringLiteral("户型图"));
        return image;
    }
    throw std::invalid_argument("no floor plan " + name.toStdString());
}
