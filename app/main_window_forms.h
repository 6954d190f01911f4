#pragma once
// The forms, dialogs and panels of the main window, each listed once: its accessor and its
// member in `TForm1`, and its row of `TForm1::Forms()`, the list the tests over every form
// go through, all come from the one entry. A misspelt accessor does not compile (the
// definition in its command file matches no declaration), and a form added beside the
// list is found by the test of the list.
//
// X(kind, class, accessor, member, object name), the kind saying how the form comes to be:
// - Kept: made where its mode or command starts it; the accessor gives what was made, or
//   null before (`Class* Accessor() const`);
// - Owned: the same, held by a unique pointer;
// - Made: made on first use by its accessor, defined beside its command (`Class* Accessor()`);
// - MadeRef: the same, given as a reference (`Class& Accessor()`).

#include <memory>

#define MIRVALE_WINDOW_FORMS(X)                                                                                        \
    X(Kept, TFormAlign, AlignForm, m_alignForm, "FormAlign")                                                           \
    X(Kept, CPlLibraryPanel, LibraryPanel, m_libPanel, "LibraryPanel")                                                 \
    X(Kept, CPlAttachmentView, AttachmentView, m_attachmentView, "AttachmentView")                                     \
    X(Kept, TFormLayers, LayersForm, m_layersForm, "FormLayers")                                                       \
    X(Owned, TFormPartsList, PartsListForm, m_partsList, "FormPartsList")                                              \
    X(Kept, TFormWallScanCalibrate, ScanCalibrationForm, m_scanCalibrateForm, "FormWallScanCalibrate")                 \
    X(Kept, TFormWallVertex, WallVertexForm, m_wallVertexForm, "FormWallVertex")                                       \
    X(Kept, TFormWallHoleProp, WallHoleForm, m_wallHoleForm, "FormWallHoleProp")                                       \
    X(Kept, TFormWallProp, WallPropertiesForm, m_wallPropForm, "FormWallProp")                                         \
    X(Kept, TFormWalls, WallsForm, m_wallsForm, "FormWalls")                                                           \
    X(Made, TFormNewRoom, NewRoomForm, m_newRoomForm, "FormNewRoom")                                                   \
    X(Made, TWizNewProject, NewProjectWizard, m_newProjectWizard, "WizNewProject")                                     \
    X(Made, TFormRoomMng, RoomManagerForm, m_roomMngForm, "FormRoomMng")                                               \
    X(MadeRef, TFormLibraryFiles, LibraryFilesForm, m_libraryFilesForm, "FormLibraryFiles")                            \
    X(MadeRef, TFormImportListing, ImportListingForm, m_importListingForm, "FormImportListing")                        \
    X(MadeRef, TFormRename, RenameForm, m_renameForm, "FormRename")                                                    \
    X(MadeRef, TFormTextureLibrary, TextureLibraryForm, m_textureLibraryForm, "FormTextureLibrary")                    \
    X(MadeRef, TFormShoppingCart, ShoppingCartForm, m_shoppingCartForm, "FormShoppingCart")                            \
    X(MadeRef, TFormOptions, OptionsForm, m_optionsForm, "FormOptions")                                                \
    X(MadeRef, TFormLang, LangForm, m_langForm, "FormLang")                                                            \
    X(MadeRef, TFormSplash, SplashForm, m_splashForm, "FormSplash")                                                    \
    X(Made, TFormPrint, PrintForm, m_printForm, "FormPrint")                                                           \
    X(Made, TFormExportHTML, ExportHTMLForm, m_exportHtmlForm, "FormExportHTML")                                       \
    X(Made, TFormExportTransport, ExportTransportForm, m_exportTransportForm, "FormExportTransport")                   \
    X(Made, TForm3DSetup, Explore3DSetupForm, m_3DSetupForm, "Form3DSetup")                                            \
    X(Made, TForm3DView, View3DForm, m_3DViewForm, "Form3DView")                                                       \
    X(MadeRef, TFormViewpointProp, ViewpointPropForm, m_viewpointPropForm, "FormViewpointProp")                        \
    X(MadeRef, TFormSideEdit, SideEditForm, m_sideEditForm, "FormSideEdit")                                            \
    X(MadeRef, TFormCoord, CoordForm, m_coordForm, "FormCoord")                                                        \
    X(MadeRef, TFormRoom, RoomForm, m_roomForm, "FormRoom")                                                            \
    X(MadeRef, TFormTransform, TransformForm, m_transformForm, "FormTransform")                                        \
    X(MadeRef, TFormMerge, MergeForm, m_mergeForm, "FormMerge")

// The expansions `TForm1` uses.
#define MIRVALE_WINDOW_FORM_CLASS(kind, Class, accessor, member, name) class Class;
#define MIRVALE_WINDOW_FORM_ACCESSOR(kind, Class, accessor, member, name)                                              \
    MIRVALE_WINDOW_FORM_ACCESSOR_##kind(Class, accessor, member)
#define MIRVALE_WINDOW_FORM_ACCESSOR_Kept(Class, accessor, member)                                                     \
    Class* accessor() const                                                                                            \
    {                                                                                                                  \
        return member;                                                                                                 \
    }
#define MIRVALE_WINDOW_FORM_ACCESSOR_Owned(Class, accessor, member)                                                    \
    Class* accessor() const                                                                                            \
    {                                                                                                                  \
        return member.get();                                                                                           \
    }
#define MIRVALE_WINDOW_FORM_ACCESSOR_Made(Class, accessor, member) Class* accessor();
#define MIRVALE_WINDOW_FORM_ACCESSOR_MadeRef(Class, accessor, member) Class& accessor();
#define MIRVALE_WINDOW_FORM_MEMBER(kind, Class, accessor, member, name) MIRVALE_WINDOW_FORM_MEMBER_##kind(Class, member)
#define MIRVALE_WINDOW_FORM_MEMBER_Kept(Class, member) Class* member = nullptr;
#define MIRVALE_WINDOW_FORM_MEMBER_Owned(Class, member) std::unique_ptr<Class> member;
#define MIRVALE_WINDOW_FORM_MEMBER_Made(Class, member) Class* member = nullptr;
#define MIRVALE_WINDOW_FORM_MEMBER_MadeRef(Class, member) Class* member = nullptr;
