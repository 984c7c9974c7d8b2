#include "store/folder_schema.h"

#include "platform/app_title.h"
#include "store/sql_transaction.h"

namespace {

// Text columns hold at most 255 bytes, the field size of the stored format:
// a longer value is refused by the engine, as it always was. Titles and
// extensions compare ignoring ASCII case, as item names do; a stack's title
// is unique byte for byte, which is how stacks are looked up. Yes/no columns
// hold 0 or 1 (read as "not 0"); dates are OLE automation values. There are
// no enforced references between tables: renumbering changes a parent's
// number before its dependants'. ThumbMST_Size lets the panes read the sizes
// of all thumbnails from a few pages instead of every thumbnail's row.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE SysEnv(
  DatabaseVersion    INTEGER NOT NULL,
  ApplicationName    TEXT CHECK (length(CAST(ApplicationName AS BLOB)) <= 255),
  ApplicationVersion TEXT CHECK (length(CAST(ApplicationVersion AS BLOB)) <= 255),
  BundleMaker        TEXT CHECK (length(CAST(BundleMaker AS BLOB)) <= 255),
  Copyright          TEXT CHECK (length(CAST(Copyright AS BLOB)) <= 255),
  Distributor        TEXT CHECK (length(CAST(Distributor AS BLOB)) <= 255),
  Language           TEXT CHECK (length(CAST(Language AS BLOB)) <= 255),
  OriginalDate       REAL,
  Platform           TEXT CHECK (length(CAST(Platform AS BLOB)) <= 255));

CREATE TABLE ItemMST(
  ItemNo           INTEGER NOT NULL PRIMARY KEY,
  ItemTitle        TEXT NOT NULL COLLATE NOCASE CHECK (length(CAST(ItemTitle AS BLOB)) <= 255),
  ItemExt          TEXT NOT NULL DEFAULT '' COLLATE NOCASE
                   CHECK (length(CAST(ItemExt AS BLOB)) <= 255),
  ImageLevel       INTEGER NOT NULL DEFAULT 0,
  OLELevel         INTEGER NOT NULL DEFAULT 0,
  FullTextLevel    INTEGER NOT NULL DEFAULT 0,
  TextExt          TEXT NOT NULL DEFAULT '' COLLATE NOCASE
                   CHECK (length(CAST(TextExt AS BLOB)) <= 255),
  OfficialDate     INTEGER NOT NULL DEFAULT 0,
  LastModifiedDate INTEGER NOT NULL DEFAULT 0,
  LastAccessedDate INTEGER NOT NULL DEFAULT 0,
  StackNo          INTEGER,
  PageNo           INTEGER,
  SingleItemPosX   INTEGER NOT NULL DEFAULT 0,
  SingleItemPosY   INTEGER NOT NULL DEFAULT 0,
  SearchHit        INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX ItemMST_ItemTitle ON ItemMST(ItemTitle COLLATE NOCASE);
CREATE UNIQUE INDEX ItemMST_StackPage ON ItemMST(StackNo, PageNo);

CREATE TABLE StackMST(
  StackNo          INTEGER NOT NULL PRIMARY KEY,
  StackTitle       TEXT NOT NULL CHECK (length(CAST(StackTitle AS BLOB)) <= 255),
  OfficialDate     INTEGER NOT NULL DEFAULT 0,
  LastModifiedDate INTEGER NOT NULL DEFAULT 0,
  LastAccessedDate INTEGER NOT NULL DEFAULT 0,
  CurPageNo        INTEGER NOT NULL DEFAULT 1,
  StackPosX        INTEGER NOT NULL DEFAULT 0,
  StackPosY        INTEGER NOT NULL DEFAULT 0,
  SearchHit        INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX StackMST_StackTitle ON StackMST(StackTitle);

CREATE TABLE ThumbMST(
  ItemNo        INTEGER NOT NULL PRIMARY KEY,
  ThumbDateTime REAL,
  ThumbSizeX    INTEGER NOT NULL DEFAULT 0,
  ThumbSizeY    INTEGER NOT NULL DEFAULT 0,
  ThumbData     BLOB);
CREATE INDEX ThumbMST_Size ON ThumbMST(ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY);

CREATE TABLE AnnBoxMST(
  ID            INTEGER PRIMARY KEY,
  ItemNo        INTEGER NOT NULL,
  AnnType       INTEGER NOT NULL DEFAULT 0,
  BoxTop        INTEGER NOT NULL DEFAULT 0,
  BoxLeft       INTEGER NOT NULL DEFAULT 0,
  BoxBottom     INTEGER NOT NULL DEFAULT 0,
  BoxRight      INTEGER NOT NULL DEFAULT 0,
  FontName      TEXT NOT NULL DEFAULT '' CHECK (length(CAST(FontName AS BLOB)) <= 255),
  FontSize      INTEGER NOT NULL DEFAULT 0,
  FontBold      INTEGER NOT NULL DEFAULT 0,
  FontItalic    INTEGER NOT NULL DEFAULT 0,
  FontUnderline INTEGER NOT NULL DEFAULT 0,
  FontStrikeOut INTEGER NOT NULL DEFAULT 0,
  FontCharSet   INTEGER NOT NULL DEFAULT 0,
  FontFamily    INTEGER NOT NULL DEFAULT 0,
  AnnParam1     INTEGER NOT NULL DEFAULT 0,
  AnnParam2     INTEGER NOT NULL DEFAULT 0,
  AnnParam3     INTEGER NOT NULL DEFAULT 0,
  ForeColor     INTEGER NOT NULL DEFAULT 0,
  BackColor     INTEGER NOT NULL DEFAULT 0,
  BoxString     TEXT NOT NULL DEFAULT '' CHECK (length(CAST(BoxString AS BLOB)) <= 255));
CREATE INDEX AnnBoxMST_ItemNo ON AnnBoxMST(ItemNo, ID);

CREATE TABLE CreatorMST(
  ItemNo  INTEGER NOT NULL PRIMARY KEY,
  Creator TEXT NOT NULL COLLATE NOCASE CHECK (length(CAST(Creator AS BLOB)) <= 255));
CREATE TABLE KeywordMST(
  ItemNo  INTEGER NOT NULL PRIMARY KEY,
  Keyword TEXT NOT NULL COLLATE NOCASE CHECK (length(CAST(Keyword AS BLOB)) <= 255));
CREATE TABLE CommentMST(
  ItemNo  INTEGER NOT NULL PRIMARY KEY,
  Comment TEXT NOT NULL COLLATE NOCASE CHECK (length(CAST(Comment AS BLOB)) <= 255));

CREATE TABLE SortTRN(
  ItemNo           INTEGER,
  StackNo          INTEGER,
  Title            TEXT CHECK (length(CAST(Title AS BLOB)) <= 255),
  OfficialDate     INTEGER,
  LastModifiedDate INTEGER,
  LastAccessedDate INTEGER);
)sql";

}  // namespace

bool CreateFolderSchema(SqlConnection& connection) {
    SqlTransaction transaction(connection);
    return transaction.Begin() && connection.ExecuteScript(kSchema) &&
           connection.Execute(
               "INSERT INTO SysEnv VALUES(?, ?, ?, '', '', '', 'ja', NULL, 'Linux')",
               {kFolderDatabaseVersion, platform::kAppTitle, kApplicationVersionCurrent}) &&
           transaction.Commit();
}
