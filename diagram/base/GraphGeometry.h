/*
 * Rectangles with integer edges where the left and top edges belong to the rectangle and the right
 * and bottom edges do not. Width and height are the differences between opposite edges. Geometry
 * tests follow that rule, so rectangles that only share an edge neither contain each other's edge
 * points nor intersect.
 */
#pragma once

#include <QPoint>
#include <QRect>
#include <algorithm>

// A rectangle as the diagram computes with it: four edges, the left and top
// ones inside, the right and bottom ones outside.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int left, int top, int right, int bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom)
    {
    }

    // The rectangle between two corners given in any order.
    static constexpr TRect Normalized(const QPoint &a, const QPoint &b)
    {
        return TRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                     std::max(a.y(), b.y()));
    }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    // A zero width already counts as empty, as (5, 5, 5, 10) does, and so does any inverted
    // rectangle.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr QPoint TopLeft() const { return QPoint(Left, Top); }
    constexpr QPoint BottomRight() const { return QPoint(Right, Bottom); }

    constexpr bool Contains(int x, int y) const
    {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    constexpr bool Intersects(const TRect &o) const
    {
        // Touching edges do not count: for (0,0,10,10) and (10,0,20,10), Left < o.Right holds but
        // o.Left < Right is 10 < 10, so the result is false.
        return !IsEmpty() && !o.IsEmpty() && Left < o.Right && o.Left < Right && Top < o.Bottom &&
               o.Top < Bottom;
    }
    constexpr TRect Intersected(const TRect &o) const
    {
        TRect r(std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
                std::min(Bottom, o.Bottom));
        // With no overlap the result is the all-zero default rather than an inverted rectangle.
        return r.IsEmpty() ? TRect() : r;
    }
    constexpr TRect Inflated(int dx, int dy) const
    {
        return TRect(Left - dx, Top - dy, Right + dx, Bottom + dy);
    }
    constexpr TRect Offset(int dx, int dy) const
    {
        return TRect(Left + dx, Top + dy, Right + dx, Bottom + dy);
    }
    // QRect is built from width and height, so its right() comes out as Right - 1, matching the
    // outside right edge.
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }

    constexpr bool operator==(const TRect &) const = default;
};
