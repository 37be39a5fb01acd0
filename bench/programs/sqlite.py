import sqlite3
db = sqlite3.connect(':memory:', isolation_level=None)
cur = db.cursor()
cur.execute('CREATE TABLE t (n INTEGER, name TEXT)')
cur.execute('BEGIN')
i = 0
while i < 100000:
    cur.execute('INSERT INTO t VALUES (?, ?)', (i % 1000, 'item' + str(i)))
    i = i + 1
cur.execute('COMMIT')
row = cur.execute('SELECT sum(n), sum(length(name)) FROM t').fetchone()
print(row[0], row[1])
db.close()
