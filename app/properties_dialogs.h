#pragma once
// The object properties dialog with its advanced page and thumbnail picker, the label
// dialog and the colour and material chooser, made on
// first use and kept for the whole run, and the ways the window reaches it: the core's
// properties command (through the platform services), "Object Properties..." on a
// library object and "Browse User Library...".

#include <memory>

class CPlAppCore;
class CPlPart;
class QWidget;
class TFormColorSelect;
class TFormProp;
class TFormTextProps;
class TFormPropAdvanced;
class TFormThumbSelect;

class CPlPropertiesDialogs {
public:
    CPlPropertiesDialogs(CPlAppCore& core, QWidget* parent);
    ~CPlPropertiesDialogs();

    TFormProp& Prop() { return *m_prop; }
    TFormPropAdvanced& Advanced() { return *m_advanced; }
    TFormThumbSelect& Picker() { return *m_picker; }
    TFormColorSelect& ColorSelect() { return *m_colorSelect; }
    TFormTextProps& TextProps() { return *m_textProps; }

    // Shows the dialog modally: true after OK. recreate receives whether the user
    // library was changed meanwhile.
    bool Show(bool* libraryChanged);
    // The library object (index into the core's library) edited in the project unit;
    // on OK written back in centimetres and the user library saved.
    void EditLibraryObject(int index);
    // The dialog alone as the user-library browser; the core's library is reloaded when
    // the browser changed it.
    void BrowseUserLibrary();
    void Localize();

private:
    CPlAppCore& m_core;
    std::unique_ptr<TFormThumbSelect> m_picker;
    std::unique_ptr<TFormPropAdvanced> m_advanced;
    std::unique_ptr<TFormProp> m_prop;
    std::unique_ptr<TFormColorSelect> m_colorSelect;
    std::unique_ptr<TFormTextProps> m_textProps;
};
