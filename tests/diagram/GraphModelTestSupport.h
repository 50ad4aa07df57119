/*
 * Lets graph tests state the events they expect in order. EventRecorder::Attach points the
 * control's four event handlers at lambdas that append GraphEvent values to Events. Inserted,
 * Removed, SelectedOn, SelectedOff and GraphChanged build the expected values to compare against
 * them. Equality checks the kind and the object pointer, and checks the selected flag only for
 * Select events. PrintTo lets gtest show events in failure messages.
 */
#pragma once

// Helpers shared by the object model and graph operation tests: a recorder
// of the control's object and change events, and short ways to make nodes.

#include "GraphControl.h"
#include "GraphLink.h"
#include "GraphNode.h"
#include "RectangularNode.h"

#include <algorithm>
#include <vector>

namespace GraphModelTest {

enum class EventKind { Insert, Remove, Select, Change };

struct GraphEvent {
    EventKind Kind;
    TGraphObject *Object; // compared only, never used: it may be gone
    bool Selected;        // the object's Selected flag when the event came
    // State is recorded, but operator== never compares it.
    TGraphObjectState State;

    bool operator==(const GraphEvent &other) const
    {
        // For example, Inserted(n) equals a recorded insert of n whether or not n was selected.
        // SelectedOn(n) does not equal a Select of n that was recorded while n was unselected.
        return Kind == other.Kind && Object == other.Object &&
               (Kind != EventKind::Select || Selected == other.Selected);
    }
};

inline const char *KindName(EventKind kind)
{
    switch (kind) {
    case EventKind::Insert:
        return "Insert";
    case EventKind::Remove:
        return "Remove";
    case EventKind::Select:
        return "Select";
    case EventKind::Change:
        return "Change";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

inline void PrintTo(const GraphEvent &event, std::ostream *os)
{
    *os << KindName(event.Kind) << "(" << static_cast<const void *>(event.Object);
    if (event.Kind == EventKind::Select)
        *os << (event.Selected ? ", on" : ", off");
    *os << ")";
}

inline GraphEvent Inserted(TGraphObject *object)
{
    return {EventKind::Insert, object, false, osNone};
}
inline GraphEvent Removed(TGraphObject *object)
{
    return {EventKind::Remove, object, false, osNone};
}
inline GraphEvent SelectedOn(TGraphObject *object)
{
    return {EventKind::Select, object, true, osNone};
}
inline GraphEvent SelectedOff(TGraphObject *object)
{
    return {EventKind::Select, object, false, osNone};
}
inline GraphEvent GraphChanged()
{
    return {EventKind::Change, nullptr, false, osNone};
}

// Records OnObjectInsert, OnObjectRemove, OnObjectSelect and OnGraphChange.
class EventRecorder {
public:
    // Replaces any handlers the control already had. The lambdas capture this, so the recorder
    // must outlive every event the control raises.
    void Attach(TGraphControl &graph)
    {
        graph.OnObjectInsert = [this](TGraphControl *, TGraphObject *object) {
            // Selected and State are read when the event fires, not when the test checks them.
            Events.push_back({EventKind::Insert, object, object->Selected(), object->State()});
        };
        graph.OnObjectRemove = [this](TGraphControl *, TGraphObject *object) {
            Events.push_back({EventKind::Remove, object, object->Selected(), object->State()});
        };
        graph.OnObjectSelect = [this](TGraphControl *, TGraphObject *object) {
            Events.push_back({EventKind::Select, object, object->Selected(), object->State()});
        };
        graph.OnGraphChange = [this](TGraphControl *) {
            // A graph change carries no object, which matches GraphChanged().
            Events.push_back({EventKind::Change, nullptr, false, osNone});
        };
    }

    int Count(EventKind kind) const
    {
        return int(std::count_if(Events.begin(), Events.end(),
                                 [kind](const GraphEvent &e) { return e.Kind == kind; }));
    }
    int Changes() const { return Count(EventKind::Change); }
    // Clears Events, so the next expectation covers only what comes after.
    void Reset() { Events.clear(); }

    std::vector<GraphEvent> Events;
};

inline TRect Box(int left, int top, int width = 40, int height = 40)
{
    // Width and height default to 40, so Box(10, 20) spans from 10,20 to 50,60.
    return TRect(left, top, left + width, top + height);
}

// The objects of a list, in order.
inline std::vector<TGraphObject *> Items(const TGraphObjectList &list)
{
    std::vector<TGraphObject *> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list[i]);
    return items;
}

} // namespace GraphModelTest
