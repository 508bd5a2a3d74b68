#include "host/document.h"

int Document::TransparentIndex(const DocumentFrame &frame) const
{
    // A frame's own index always shows through: the unchanged pixels of a supercompressed
    // frame carry it while the "Transparent" option is off. With the option in force, a frame
    // without an index of its own uses the document's.
    if (frame.transparentIndex >= 0)
        return frame.transparentIndex;
    return frame.transparent ? task.transparentIndex : -1;
}
