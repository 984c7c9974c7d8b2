// Which pane shows the current folder's documents; the numbers are those
// kept in the profile ("RightMode").
#pragma once

enum class PaneMode { Thumbnails = 1, List = 2 };
