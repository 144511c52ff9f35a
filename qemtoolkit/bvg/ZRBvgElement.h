// Elements of an illustration model: the element interface, the element base
// class and the three kinds of leaf (paths, texts, images).
#pragma once

#include "../framework/ZRObject.h"
#include "../framework/ZRToolkit.h"

#include <cstdint>
#include <map>
#include <vector>

class IZRDisplayData;
class IZRLayer;
class IZRModel;
class ZRBvgLayer;
class ZRBvgOptionalModelAttribute;

// What an element remembers for one view service; deleted through this
// interface by the element that holds it.
class IZROptionalAttributeByViewService {
public:
    virtual ~IZROptionalAttributeByViewService();
    // The attribute as the toolkit's own kind, null for any other (cheaper
    // than a cast across the virtual bases).
    virtual ZRBvgOptionalModelAttribute* AsModelAttribute() { return nullptr; }
};

using ZRDisplayList = std::vector<IZRDisplayData*>;

class IZRElement : public virtual IZRObject {
public:
    virtual int IsLayer() const = 0;
    virtual IZRLayer* GetParent() const = 0;
    // The element's display list; layers and the model assemble it first.
    virtual const ZRDisplayList& GetDisplayData() = 0;
    // Per-view attributes, keyed by the view's id (ids are never reused).
    // Set deletes an attribute held for the same view and takes the new one.
    virtual void SetOptionalAttribute(ZRViewId view, IZROptionalAttributeByViewService* attribute) = 0;
    virtual IZROptionalAttributeByViewService* GetOptionalAttribute(ZRViewId view) const = 0;
    virtual void RemoveOptionalAttribute(ZRViewId view) = 0;
    // The element as a layer of an illustration model, null for a leaf.
    virtual ZRBvgLayer* AsBvgLayer() const { return nullptr; }
    // The element as a model, null for anything else (cheaper than a cast
    // across the virtual bases).
    virtual const IZRModel* AsModel() const { return nullptr; }
};

class ZRBvgElement : public virtual ZRObject, public virtual IZRElement {
public:
    ZRBvgElement() = default;
    ~ZRBvgElement() override;
    ZRBvgElement(const ZRBvgElement&) = delete;
    ZRBvgElement& operator=(const ZRBvgElement&) = delete;

    int IsLayer() const override { return m_layerFlag; }
    IZRLayer* GetParent() const override { return m_parent; }
    const ZRDisplayList& GetDisplayData() override { return m_displayData; }
    void SetOptionalAttribute(ZRViewId view, IZROptionalAttributeByViewService* attribute) override;
    IZROptionalAttributeByViewService* GetOptionalAttribute(ZRViewId view) const override;
    void RemoveOptionalAttribute(ZRViewId view) override;

    // Appends an entry to a leaf's display list; the leaf owns it. Layers
    // ignore the call (their list is always assembled).
    virtual void AddDisplayData(IZRDisplayData* entry);
    virtual void SetParent(IZRLayer* parent) { m_parent = parent; }

    // Every view the element holds an attribute for.
    std::vector<ZRViewId> GetAttributeViews() const;

protected:
    std::map<ZRViewId, IZROptionalAttributeByViewService*> m_viewAttributes;   // owned
    IZRLayer* m_parent = nullptr;                                              // not owned
    ZRDisplayList m_displayData;   // owned by leaves; only referred to by layers
    std::int32_t m_layerFlag = 0;
};

class ZRBvgPath : public virtual ZRBvgElement {
    ZR_DECLARE_CLASS_ID
public:
    // "class name : ZRBvgPath \n" and the dumps of its entries.
    std::ostream& Dump(std::ostream& out) override;
};

class ZRBvgText : public virtual ZRBvgElement {
    ZR_DECLARE_CLASS_ID
};

class ZRBvgImage : public virtual ZRBvgElement {
    ZR_DECLARE_CLASS_ID
};
