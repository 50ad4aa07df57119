#pragma once

class TGraphicsObject;

// The one receiver of a pen's, brush's, font's or picture's changes: the
// graph object or control that owns it, and lays out, repaints and reports.
class TGraphicsOwner {
public:
    virtual void GraphicsChanged(TGraphicsObject *sender) = 0;

protected:
    ~TGraphicsOwner() = default;
};

// Base of the pen, brush, font and picture holders: a value object that
// tells its owner when it changes. Every graph object holds several, so the
// link to the owner is a single pointer and the base has no virtual table.
class TGraphicsObject {
public:
    TGraphicsObject(const TGraphicsObject &) = delete;
    TGraphicsObject &operator=(const TGraphicsObject &) = delete;

    TGraphicsOwner *Owner() const { return FOwner; }
    void SetOwner(TGraphicsOwner *owner) { FOwner = owner; }

protected:
    TGraphicsObject() = default;
    // Never destroyed through the base.
    ~TGraphicsObject() = default;

    void Changed()
    {
        if (FOwner)
            FOwner->GraphicsChanged(this);
    }

private:
    TGraphicsOwner *FOwner = nullptr;
};
