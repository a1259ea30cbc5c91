/*
 * Paints a container's client area into an off-screen Surface. Compose starts from a picture box's
 * own pixels, resized to the client area, or from a fill of the back colour with a form's picture
 * at the corner. It then paints windowless children (labels, shapes, images) in child order. When
 * deep, it recurses into visible windowed containers and blits each at its client offset, while
 * other windowed children become flat rectangles of their back colour.
 */
#include "ui/render.h"

#include <algorithm>

#include "ui/form.h"

namespace qm::ui {

namespace {

void PaintShape(const Shape& shape, Surface& out, const PixelRect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    // Corners are inclusive: x 10 with width 5 gives x2 14.
    int x2 = r.x + r.width - 1, y2 = r.y + r.height - 1;
    // Back colour goes first, so a solid fill painted next covers it.
    if (shape.BackStyle() == vbOpaque)
        out.FillRect(r.x, r.y, x2, y2, shape.Resolve(shape.BackColor()));
    if (shape.FillStyle() == vbFSSolid)
        out.FillRect(r.x, r.y, x2, y2, shape.Resolve(shape.FillColor()));
    if (shape.BorderStyle() != vbBSNone) {
        Color c = shape.Resolve(shape.BorderColor());
        // The border grows inward, one Box per pixel of width: width 3 draws boxes inset by 0, 1
        // and 2.
        for (int i = 0; i < shape.BorderWidth(); ++i) out.Box(r.x + i, r.y + i, x2 - i, y2 - i, c);
    }
}

}  // namespace

void PaintWindowless(const Widget& child, Surface& out) {
    if (!child.Visible()) return;
    PixelRect r = child.PixelBounds();
    switch (child.GetKind()) {
        case Kind::Label:
            if (child.BackStyle() == vbOpaque && r.width > 0 && r.height > 0)
                out.FillRect(r.x, r.y, r.x + r.width - 1, r.y + r.height - 1,
                             child.Resolve(child.BackColor()));
            if (child.BorderStyle() == vbFixedSingle && r.width > 0 && r.height > 0)
                out.Box(r.x, r.y, r.x + r.width - 1, r.y + r.height - 1, vbBlack);
            break;
        case Kind::Shape:
            PaintShape(static_cast<const Shape&>(child), out, r);
            break;
        case Kind::Image: {
            const auto& image = static_cast<const Image&>(child);
            // Without a picture the image draws nothing at all.
            if (!image.GetPicture()) break;
            if (image.Stretch())
                out.BlitStretched(*image.GetPicture(), r.x, r.y, r.width, r.height);
            else
                out.Blit(*image.GetPicture(), r.x, r.y);
            break;
        }
        default:
            break;
    }
}

Surface Compose(const Widget& container, bool deep) {
    PixelRect inner = container.ClientPixelRect();
    Surface out;
    if (container.GetKind() == Kind::PictureBox) {
        out = static_cast<const PictureBox&>(container).Pixels();
        if (out.Width() != inner.width || out.Height() != inner.height)
            out.Resize(inner.width, inner.height, container.Resolve(container.BackColor()));
    } else {
        out = Surface(inner.width, inner.height, container.Resolve(container.BackColor()));
        if (container.GetKind() == Kind::Form) {
            if (const PicturePtr& picture = static_cast<const Form&>(container).GetPicture())
                out.Blit(*picture, 0, 0);
        }
    }
    // Windowless controls lie below windowed ones, as in the classic toolkit.
    for (const Widget* child : container.Children())
        if (child->IsWindowless()) PaintWindowless(*child, out);
    // A shallow compose stops here, after the windowless children.
    if (!deep) return out;
    for (const Widget* child : container.Children()) {
        if (child->IsWindowless() || !child->Visible()) continue;
        PixelRect r = child->PixelBounds();
        if (child->IsContainer()) {
            Surface inside = Compose(*child, true);
            PixelRect ci = child->ClientPixelRect();
            // A single-border picture box gets a grey box on its outer bounds, and its contents
            // land inside at the client offset.
            if (child->BorderStyle() == vbFixedSingle && child->GetKind() == Kind::PictureBox)
                out.Box(r.x, r.y, r.x + r.width - 1, r.y + r.height - 1, Rgb(128, 128, 128));
            out.Blit(inside, r.x + ci.x, r.y + ci.y);
        } else if (r.width > 0 && r.height > 0) {
            out.FillRect(r.x, r.y, r.x + r.width - 1, r.y + r.height - 1,
                         child->Resolve(child->BackColor()));
        }
    }
    return out;
}

}  // namespace qm::ui
