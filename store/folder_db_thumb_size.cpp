// The size and time stamp of an item's stored thumbnail, read without its
// picture.
#include "store/folder_db_internal.h"
#include "store/folder_recordsets.h"

namespace {

const std::string kThumbSizeOfItem =
    "SELECT " + std::string(recordset::kThumbNoData) + " FROM ThumbMST WHERE ItemNo = ?";

constexpr folder_db::OperationTexts kGetThumbSizeDate{
    "DBがオープンされていません。: GetThumbSizeDate", "DAOエラーです。: GetThumbSizeDate",
    "MemoryException: GetThumbSizeDate"};

}  // namespace

std::int32_t CFolderDB::GetThumbSizeDate(std::int32_t itemNo, std::int32_t& sizeX,
                                         std::int32_t& sizeY, platform::OleDate& thumbDate,
                                         std::int32_t& found) {
    return Guarded(kGetThumbSizeDate.memory, [&] {
        // Cleared before anything can fail, so a caller that gets an error or no row reads 0 here;
        // the size and the date are written only when a row exists.
        found = 0;
        if (!IsOpen()) return Fail(fdb::kNotOpen, std::string(kGetThumbSizeDate.notOpen));
        SqlRows rows;
        if (!connection_.Query(kThumbSizeOfItem, {itemNo}, rows)) {
            return FailStatement(kGetThumbSizeDate.engine);
        }
        // An item without a thumbnail is a success, not an error: the result is kOk, found stays 0
        // and the three other outputs keep what the caller put there.
        if (!rows.MoveFirst()) return fdb::kOk;
        thumbDate = rows.GetDate("ThumbDateTime");
        sizeX = rows.GetLong("ThumbSizeX");
        sizeY = rows.GetLong("ThumbSizeY");
        found = 1;
        return fdb::kOk;
    });
}
