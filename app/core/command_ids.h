// The command ids of the shell's menus, bars and accelerators. The standard
// ids of the application framework keep their numbers.
#pragma once

inline constexpr int kCmdAppAbout = 57664;        // ID_APP_ABOUT
inline constexpr int kCmdAppExit = 57665;         // ID_APP_EXIT
inline constexpr int kCmdFilePrintSetup = 57606;  // ID_FILE_PRINT_SETUP
inline constexpr int kCmdViewToolBar = 59392;     // ID_VIEW_TOOLBAR
inline constexpr int kCmdViewStatusBar = 59393;   // ID_VIEW_STATUS_BAR

inline constexpr int kCmdToggleAppBar = 32860;
inline constexpr int kCmdToggleDesktopBar = 32861;
inline constexpr int kCmdChooseScanner = 32835;
inline constexpr int kCmdScan = 32836;
inline constexpr int kCmdSearch = 32838;
inline constexpr int kCmdArrangeEqually = 32839;
inline constexpr int kCmdSettings = 32841;
inline constexpr int kCmdHelp = 32842;
inline constexpr int kCmdRotateRight = 32845;
inline constexpr int kCmdRotateLeft = 32846;
inline constexpr int kCmdRotate180 = 32847;
inline constexpr int kCmdMakeStack = 32848;
inline constexpr int kCmdUnstackPage = 32849;
inline constexpr int kCmdUnstackAll = 32850;
inline constexpr int kCmdViewerHelp = 32910;
inline constexpr int kCmdHomePage = 32920;

// The view's pane modes and the thumbnail pane's arrangement.
inline constexpr int kCmdArrangeEvenly = 32815;
inline constexpr int kCmdSortByTitle = 32817;
inline constexpr int kCmdSortByOfficialDate = 32818;
inline constexpr int kCmdSortByModifiedDate = 32819;
inline constexpr int kCmdToggleAutoSort = 32820;
inline constexpr int kCmdSortByAccessedDate = 32821;
// The thumbnail pane's own select-all, of its background menu.
inline constexpr int kCmdSelectAllCells = 32806;
inline constexpr int kCmdListMode = 32879;

// The view's commands on the selected documents (the Edit menu) besides the
// accelerators' select all, new folder, open and page order.
inline constexpr int kCmdDeleteDocuments = 32843;
inline constexpr int kCmdExport = 32834;
inline constexpr int kCmdRenameTitle = 32853;
inline constexpr int kCmdProperties = 32854;
inline constexpr int kCmdThumbnailMode = 32880;

// The view's commands that bring the folder up to date with the disk.
inline constexpr int kCmdRefreshFolder = 32887;
inline constexpr int kCmdConvertToPdf = 32923;
inline constexpr int kCmdRegenerateThumbnails = 32924;

// Commands of the accelerator tables: the browser's, the in-place editors'
// and the viewer's.
inline constexpr int kCmdSelectAll = 32844;
inline constexpr int kCmdNewFolderOfTree = 32851;
inline constexpr int kCmdCopy = 32881;
inline constexpr int kCmdPaste = 32882;
inline constexpr int kCmdOpen = 32890;
inline constexpr int kCmdDuplicate = 32892;
inline constexpr int kCmdPageOrder = 32893;
inline constexpr int kCmdFilePrint = 57607;
inline constexpr int kCmdEditCopy = 57634;
inline constexpr int kCmdEditPaste = 57637;
inline constexpr int kCmdViewerUndo = 3040;
inline constexpr int kCmdViewerCut = 3041;
inline constexpr int kCmdViewerCopy = 3042;
inline constexpr int kCmdViewerPaste = 3043;
inline constexpr int kCmdViewerDelete = 3044;
inline constexpr int kCmdViewerSelectAll = 3045;
inline constexpr int kCmdViewerPrint = 3131;
inline constexpr int kCmdViewerPreviousPage = 132;
inline constexpr int kCmdViewerNextPage = 133;
inline constexpr int kCmdViewerPreviousDocument = 32912;
inline constexpr int kCmdViewerNextDocument = 32913;

// The desktop bar's buttons and their menu commands.
inline constexpr int kCmdEditDesktops = 10012;
inline constexpr int kCmdExchangeMedia = 10013;
inline constexpr int kCmdEditDesktopsMenu = 32894;
inline constexpr int kCmdExchangeMediaMenu = 32895;

// The viewer's title bar: back to the browser and the four frame layouts.
inline constexpr int kCmdViewerBack = 10551;
inline constexpr int kCmdViewerFrameImage = 10552;
inline constexpr int kCmdViewerFrameText = 10553;
inline constexpr int kCmdViewerFrameInfo = 10554;
inline constexpr int kCmdViewerFrameTile = 10555;

// The viewer's title bar controls, its File menu's title commands and back,
// and its bar toggles.
inline constexpr int kCmdViewerPageCombo = 128;
inline constexpr int kCmdViewerDocumentTitleButton = 129;
inline constexpr int kCmdViewerPageTitleButton = 130;
inline constexpr int kCmdViewerDocumentCombo = 131;
inline constexpr int kCmdViewerDocumentTitle = 3132;
inline constexpr int kCmdViewerPageTitle = 3133;
inline constexpr int kCmdViewerFileBack = 3134;
inline constexpr int kCmdViewerTitleBar = 32917;
inline constexpr int kCmdViewerImageBar = 32918;
inline constexpr int kCmdViewerStatusBar = 32919;

// The viewer's image tools.
inline constexpr int kCmdToolDrag = 3010;
inline constexpr int kCmdToolFit = 3011;
inline constexpr int kCmdToolFitWidth = 3012;
inline constexpr int kCmdToolFitHeight = 3013;
inline constexpr int kCmdToolZoom = 3014;
inline constexpr int kCmdToolOcr = 3017;
inline constexpr int kCmdToolRotate = 3021;
