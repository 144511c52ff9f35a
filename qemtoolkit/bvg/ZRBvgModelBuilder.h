// Turns a BVG byte stream into an illustration model in one forward pass,
// checking that the records come in an order that makes a well-formed tree.
#pragma once

#include "../framework/ZRService.h"

#include <istream>
#include <vector>

class ZRBvgElement;
class ZRBvgLayer;
class ZRBvgModel;

class ZRBvgModelBuilder : public virtual IZRModelBuilder, public virtual ZRObject {
public:
    // The stream is not owned and must stand at the start of the file.
    explicit ZRBvgModelBuilder(std::istream& in) : m_in(in) {}

    // The new model (the caller's), or none: everything built so far is
    // destroyed and the error record holds the reason (3, 4, 8 or 9998).
    IZRModel* build() override;

    // The layer factory for datum types 1 to 5: reads a layer header and
    // creates the layer of that kind; null (code 9998) when the header could
    // not be read.
    static ZRBvgLayer* CreateLayer(std::istream& in, int datumType);

private:
    void fail(const char* message, int line);
    void handle(int datumType);

    std::istream& m_in;
    ZRBvgModel* m_model = nullptr;
    std::vector<ZRBvgLayer*> m_stack;
    ZRBvgElement* m_current = nullptr;
    bool m_done = false;
    bool m_error = false;
};
