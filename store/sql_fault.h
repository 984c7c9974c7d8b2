// A test hook of the database layer: makes one statement fail as if the
// engine had refused it, so that tests reach every failure path of an
// operation that runs several statements. Statements are counted across all
// connections of the process; rollbacks are never counted or failed.
#pragma once

class ScopedStatementFault {
public:
    // The `n`-th statement run from now on (1 is the next one) fails.
    explicit ScopedStatementFault(int n);
    ~ScopedStatementFault();
    ScopedStatementFault(const ScopedStatementFault&) = delete;
    ScopedStatementFault& operator=(const ScopedStatementFault&) = delete;

    // True once the chosen statement has been failed.
    bool Fired() const;
};

// Called by the connection before it runs a statement: true when that
// statement is the one to fail.
bool ConsumeStatementFault();
