// The topics of the help page, each declared once: the help context a window asks for
// (its number, which language files and plug-ins know) and the anchor of the page it
// opens. The forms take their contexts from here, the help request its anchors.
#pragma once

#define MIRVALE_HELP_TOPICS(X)                                                                                         \
    X(Installation, 2, u"#installation")                                                                               \
    X(Upgrade, 3, u"#upgrade")                                                                                         \
    X(GettingStarted, 4, u"#gettingstarted")                                                                           \
    X(AddingObjects, 5, u"#addingobjects")                                                                             \
    X(Catalogue, 6, u"#catalogue")                                                                                     \
    X(Saving, 7, u"#saving")                                                                                           \
    X(Labels, 8, u"#labels")                                                                                           \
    X(Localization, 9, u"#localization")                                                                               \
    X(Explore3D, 10, u"#explore3D")                                                                                    \
    X(Layers, 11, u"#layers")                                                                                          \
    X(WallEditor, 12, u"#walleditor")                                                                                  \
    X(SideEditor, 13, u"#sideeditor")                                                                                  \
    X(RoomProperties, 20, u"#RoomPropertiesDlg")                                                                       \
    X(EditWalls, 21, u"#EditWallsDlg")                                                                                 \
    X(UserLibrary, 22, u"#LibraryDlg")                                                                                 \
    X(ObjectProperties, 23, u"#ObjectPropertiesDlg")                                                                   \
    X(LabelProperties, 24, u"#LabelPropertiesDlg")                                                                     \
    X(PartsList, 25, u"#PartsListDlg")                                                                                 \
    X(Explore3DSetup, 26, u"#Explore3DDlg")                                                                            \
    X(LocalCoordinates, 27, u"#LocalCoordDlg")                                                                         \
    X(Print, 28, u"#PrintDlg")                                                                                         \
    X(Options, 29, u"#OptionsDlg")                                                                                     \
    X(MergeRooms, 30, u"#MergeRoomsDlg")                                                                               \
    X(Transform, 31, u"#TransformDlg")                                                                                 \
    X(EditRooms, 32, u"#EditRoomsDlg")                                                                                 \
    X(Selections, 33, u"#selections")                                                                                  \
    X(ExportHTML, 34, u"#ExportHTMLDlg")                                                                               \
    X(NewProject, 35, u"#NewProjectWizard")                                                                            \
    X(WallProperties, 36, u"#EditWallsDlg")                                                                            \
    X(AdditionalLibraries, 37, u"#AdditionalLibraryDlg")                                                               \
    X(ImportObjects, 38, u"#ImportObjectsDlg")

// kPlTopicPrint and the others: the help contexts by their topics.
#define MIRVALE_HELP_TOPIC_CONTEXT(name, context, anchor) kPlTopic##name = context,
enum EPlHelpTopic : int { MIRVALE_HELP_TOPICS(MIRVALE_HELP_TOPIC_CONTEXT) };
#undef MIRVALE_HELP_TOPIC_CONTEXT
